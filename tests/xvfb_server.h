// A private X server for the real-window tests. Xvfb picks a free display number itself
// (-displayfd) and says it only once it accepts connections, so servers started at the same
// moment by tests running in parallel never race for one display.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// How long a real-window test waits for anything that depends on the machine's speed: the
// server, the program's window, a frame. Generous, for sanitizer builds on a loaded 2-core machine;
// a test that passes waits only as long as it must.
constexpr std::chrono::seconds kRealWindowPatience{240};

// Starts a program found on the PATH, its stdout and stderr going to a new file at `logPath`;
// 0 with the child's pid in `pid`, or posix_spawn's error number. Descriptors without
// close-on-exec are inherited.
int SpawnLogged(std::vector<std::string> args, const std::string& logPath, pid_t& pid);

class XvfbServer {
 public:
  // Starts Xvfb with one 1024 x 768 screen, its output going to `logPath`; with `screenDir`, the
  // screen is also kept in the file screenDir/Xvfb_screen0 (-fbdir), for tests to read.
  explicit XvfbServer(const std::string& logPath, const std::string& screenDir = "");
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool Running() const { return !display_.empty(); }
  // ":N", empty when the server did not start.
  const std::string& Display() const { return display_; }
  // The environment prefix for a shell command that is to run on this display.
  std::string ShellEnvironment() const;
  // What the server wrote, and why it did not start if it did not.
  std::string Report() const;

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string logPath_;
  std::string failure_;
};
