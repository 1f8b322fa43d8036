#include "lame.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "wavfile.h"

extern char** environ;

namespace audio {

namespace {

// Runs lame with a fixed argument list: no shell, nothing from outside is parsed as a command.
bool RunLame(std::vector<std::string> args, std::string& error) {
  args.insert(args.begin(), "lame");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "lame", nullptr, nullptr, argv.data(), environ);
  if (spawned != 0) {
    error = "cannot run lame (install the Debian package \"lame\")";
    return false;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "lame failed";
    return false;
  }
  return true;
}

// A private scratch folder, removed with everything in it when the object goes.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velkorand-audio-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  bool Ok() const { return !path_.empty(); }
  std::string File(const char* name) const { return (std::filesystem::path(path_) / name).string(); }

 private:
  std::string path_;
};

}  // namespace

bool EncodeMp3(const std::vector<int16_t>& pcm, const std::string& mp3Path, std::string& error) {
  ScratchDir scratch;
  if (!scratch.Ok()) {
    error = "cannot make a temporary folder";
    return false;
  }
  const std::string source = scratch.File("source.wav");
  if (!WriteWav(source, pcm)) {
    error = "cannot write " + source;
    return false;
  }
  // Mono, constant 64 kbit/s, no resampling, high-quality search; no -t, so the info tag stays.
  return RunLame({"--quiet", "--nohist", "-m", "m", "-b", "64", "--resample", "22.05", "-q", "2", source, mp3Path},
                 error);
}

bool DecodeMp3(const std::string& mp3Path, std::vector<int16_t>& pcm, std::string& error) {
  ScratchDir scratch;
  if (!scratch.Ok()) {
    error = "cannot make a temporary folder";
    return false;
  }
  const std::string decoded = scratch.File("decoded.wav");
  if (!RunLame({"--quiet", "--decode", mp3Path, decoded}, error)) return false;
  return ReadWav(decoded, pcm, error);
}

}  // namespace audio
