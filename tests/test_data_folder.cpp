// The program's data folder: kept when the working folder holds the game's files, else looked
// for beside the program; the real program started from elsewhere.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data_folder.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

TEST(DataFolder, TheWorkingFolderFirstThenBesideTheProgram) {
  TempDir root;
  const std::string r = root.path();
  root.Write("work/notes.txt", "no game files here");
  root.Write("play/DATA/story.csv", "");
  root.Write("part/DATA2/story.csv", "");  // a folder set up with a few of the game's files
  root.Write("part/MAP/test3.txt", "");
  root.Write("tree/build/velkorand", "");
  root.Write("tree/data/DATA/story.csv", "");
  root.Write("both/bin/velkorand", "");
  root.Write("both/bin/data/DATA/story.csv", "");
  root.Write("both/data/DATA/story.csv", "");
  root.Write("none/bin/velkorand", "");
  root.Write("none/data", "a file, not a folder");
  root.Write("none/bin/data/story.csv", "none of the game's folders in it");
  const struct {
    const char* working;
    const char* program;
    const char* found;  // nullptr: not found
    std::vector<std::string> looked;
  } cases[] = {
      {"play", "tree/build/velkorand", "play", {"play"}},
      {"part", "tree/build/velkorand", "part", {"part"}},
      {"work", "tree/build/velkorand", "tree/data", {"work", "tree/build/data", "tree/data"}},
      {"work", "both/bin/velkorand", "both/bin/data", {"work", "both/bin/data"}},
      {"tree", "tree/build/velkorand", "tree/data", {"tree", "tree/build/data", "tree/data"}},
      {"work", "none/bin/velkorand", nullptr, {"work", "none/bin/data", "none/data"}},
      {"work", "", nullptr, {"work"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.working << " with " << c.program);
    const std::string program = *c.program ? r + "/" + c.program : "";
    const DataFolderSearch search = FindDataFolder(r + "/" + c.working, program);
    EXPECT_EQ(search.found, c.found != nullptr);
    EXPECT_EQ(search.folder, c.found ? r + "/" + c.found : "");
    std::vector<std::string> looked;
    for (const std::string& folder : c.looked) looked.push_back(r + "/" + folder);
    EXPECT_EQ(search.looked, looked);
  }
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The real program, headless, in its own working folder, with stderr kept in a file. The game
// waits on its title for ever, so each test ends it (by its id) once it has seen enough.
class RealProgram {
 public:
  RealProgram(const std::string& program, const std::string& working, const std::string& errors)
      : errors_(errors) {
    pid_ = fork();
    if (pid_ == 0) {
      const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int out = open("/dev/null", O_WRONLY);
      if (err < 0 || out < 0 || chdir(working.c_str()) != 0) _exit(120);
      dup2(err, 2);
      dup2(out, 1);
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(121);
    }
  }
  ~RealProgram() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  RealProgram(const RealProgram&) = delete;
  RealProgram& operator=(const RealProgram&) = delete;

  // Polls until the condition holds, the program ends or a generous deadline passes (a loaded
  // machine under AddressSanitizer starts slowly).
  bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (std::chrono::steady_clock::now() < deadline) {
      if (done()) return true;
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        return done();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  std::string WorkingFolder() const {
    std::error_code error;
    return fs::read_symlink("/proc/" + std::to_string(pid_) + "/cwd", error).string();
  }
  std::string Errors() const { return ReadText(errors_); }

 private:
  pid_t pid_ = -1;
  std::string errors_;
};

// Started as ./build/velkorand from the source folder (here: from a folder without the
// game's files), the program works in the data/ folder of the tree that built it.
TEST(DataFolderProgram, StartedElsewhereItWorksInTheDataOfItsTree) {
  TempDir dir;
  const std::string data = fs::canonical(DataDir()).string();
  RealProgram game(VELKORAND_BINARY, dir.path(), dir.path() + "/stderr.txt");
  std::string seen;
  EXPECT_TRUE(game.WaitFor([&] { return (seen = game.WorkingFolder()) == data; }))
      << "working folder " << seen << ", expected " << data << "; stderr:\n"
      << game.Errors();
}

// A folder made for the game, however few files it holds, is where the program stays: here
// the title picture is missing, and the program says so from this folder.
TEST(DataFolderProgram, AFolderWithSomeOfTheGamesFilesIsKept) {
  TempDir dir;
  dir.Write("DATA2/story.csv", "story\nheader\n");
  dir.Write("MAP/test3.txt", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n");
  const std::string working = fs::canonical(dir.path()).string();
  RealProgram game(VELKORAND_BINARY, working, working + "/stderr.txt");
  // The title's line comes after the folder was chosen.
  EXPECT_TRUE(game.WaitFor([&] {
    return game.Errors().find("DATA\\taitle.png is left out: no such file") != std::string::npos;
  })) << game.Errors();
  EXPECT_EQ(game.WorkingFolder(), working) << game.Errors();
  EXPECT_EQ(game.Errors().find("make run"), std::string::npos) << game.Errors();
}

// A copy of the program away from any data says in one line where it looked and how to start
// the game.
TEST(DataFolderProgram, WithNoDataAnywhereItSaysWhereItLooked) {
  TempDir dir;
  fs::create_directories(dir.path() + "/bin");
  fs::create_directories(dir.path() + "/work");
  const std::string program = dir.path() + "/bin/velkorand";
  fs::copy_file(VELKORAND_BINARY, program);
  RealProgram game(program, dir.path() + "/work", dir.path() + "/stderr.txt");
  const std::string expected = "velkorand: the game's folders (DATA, DATA2, DATA3, MAP, MUSIC) are not in " +
                               dir.path() + "/work, " + dir.path() + "/bin/data or " + dir.path() +
                               "/data; start the game with `make run` in its source folder\n";
  EXPECT_TRUE(game.WaitFor([&] { return game.Errors().find('\n') != std::string::npos; })) << game.Errors();
  const std::string errors = game.Errors();
  EXPECT_EQ(errors.substr(0, errors.find('\n') + 1), expected) << errors;
}

}  // namespace
