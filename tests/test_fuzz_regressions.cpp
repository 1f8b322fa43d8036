// Replays the fuzz seeds and every input that the fuzzers turned up, so that ordinary builds
// (g++, and the sanitizer build) run them too. tests/fuzz/<reader>/ok/ holds inputs that the
// reader takes and returns from; tests/fuzz/<reader>/exit-N/ holds inputs on which it ends the
// program with status -N, as it must for such data.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/replay.h"
#include "support.h"

namespace {

namespace fs = std::filesystem;

fs::path FuzzDir(const std::string& reader) {
  return fs::path(VELKORAND_SOURCE_DIR) / "tests" / "fuzz" / reader;
}

std::vector<std::string> InputsIn(const fs::path& folder) {
  std::vector<std::string> files;
  if (fs::is_directory(folder))
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
      if (e.is_regular_file()) files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

void ReplayStory(const std::string& path) { LoadStoryFile(path.c_str()); }

void ReplayMap(const std::string& path) {
  fuzzreplay::PutMapEnemyTemplates();
  LoadMapFile(path.c_str());
  fuzzreplay::ShowStageMapRows();
}

struct Reader {
  const char* name;
  void (*replay)(const std::string& path);
};
const Reader kReaders[] = {{"story", ReplayStory}, {"map", ReplayMap}};

// Under the headless kit, from an empty folder, as the fuzz targets run.
class FuzzReplay : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    KitTestLogCalls(false);
    gStageNumber = 1;
    chdir_ = std::make_unique<ScopedChdir>(dir_.path());
  }
  void TearDown() override {
    chdir_.reset();
    GameTest::TearDown();
  }
  TempDir dir_;
  std::unique_ptr<ScopedChdir> chdir_;
};

}  // namespace

TEST_F(FuzzReplay, InputsThatTheReadersTake) {
  for (const Reader& reader : kReaders) {
    const std::vector<std::string> inputs = InputsIn(FuzzDir(reader.name) / "ok");
    ASSERT_FALSE(inputs.empty()) << "no inputs for the " << reader.name << " reader";
    for (const std::string& path : inputs) {
      SCOPED_TRACE(path);
      reader.replay(path);
      // The reader closed its file: the kit can still open one (it holds only a few).
      const int file = OpenReadFile(path.c_str(), 0);
      EXPECT_NE(file, 0);
      CloseReadFile(file);
    }
  }
}

TEST(FuzzReplayDeath, InputsThatEndTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  int replayed = 0;
  for (const Reader& reader : kReaders) {
    if (!fs::is_directory(FuzzDir(reader.name))) continue;
    for (const fs::directory_entry& folder : fs::directory_iterator(FuzzDir(reader.name))) {
      const std::string name = folder.path().filename().string();
      if (!folder.is_directory() || name.rfind("exit-", 0) != 0) continue;
      const int status = -std::atoi(name.c_str() + 5);
      for (const std::string& path : InputsIn(folder.path())) {
        SCOPED_TRACE(path);
        ResetGameState();
        EXPECT_EXIT(reader.replay(path), ::testing::ExitedWithCode(status & 0xFF), "");
        replayed++;
      }
    }
  }
  EXPECT_GT(replayed, 0);
}
