/*
 * Runs a private Xvfb as a child process whose stdout and stderr go to a log file, and learns its
 * display number through a pipe. The constructor spawns the server and reads the number, the
 * destructor stops it, and Report returns the log so a failing test can show why the server did
 * not start.
 */
#include "xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

extern char** environ;

int SpawnLogged(std::vector<std::string> args, const std::string& logPath, pid_t& pid) {
  std::vector<char*> argv;
  // The pointers point into the strings of the by-value `args`, which stays alive until
  // posix_spawnp has returned.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Opening the log on descriptor 1 and then duplicating it onto 2 sends both streams into the
  // same file.
  posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // A pid of -1 keeps the destructor from signalling a process that does not exist.
  if (spawned != 0) pid = -1;
  return spawned;
}

XvfbServer::XvfbServer(const std::string& logPath, const std::string& screenDir) : logPath_(logPath) {
  // The server writes its display number into this pipe once it is ready; only the write end is
  // inherited.
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) {
    failure_ = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  // Only the write end loses close-on-exec, so Xvfb inherits it while the read end stays private
  // to this process.
  fcntl(ready[1], F_SETFD, 0);
  std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "1024x768x24",
                                   "-nolisten", "tcp"};
  if (!screenDir.empty()) args.insert(args.end(), {"-fbdir", screenDir});
  const int spawned = SpawnLogged(std::move(args), logPath, pid_);
  // With the parent's copy of the write end closed, read returns 0 if Xvfb exits without writing,
  // instead of the loop waiting out the deadline.
  close(ready[1]);
  if (spawned != 0) {
    failure_ = std::string("cannot start Xvfb: ") + std::strerror(spawned) + " (Debian package xvfb)";
    close(ready[0]);
    return;
  }

  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + kRealWindowPatience;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      failure_ = "Xvfb gave no display number within " + std::to_string(kRealWindowPatience.count()) + " s";
      break;
    }
    pollfd p{ready[0], POLLIN, 0};
    // The timeout is whatever time is left; a timeout returns 0 and loops, and the next pass sees
    // no time left and fails.
    const int polled = poll(&p, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) continue;
    char c = 0;
    const ssize_t got = read(ready[0], &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      failure_ = "Xvfb ended before it gave a display number";
      break;
    }
    // The digits end at a newline, so the bytes '5' '\n' give ":5".
    if (c == '\n') {
      display_ = ":" + number;
      break;
    }
    number += c;
  }
  close(ready[0]);
}

XvfbServer::~XvfbServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // The server gets up to 500 checks 20 ms apart, about 10 s, to exit on SIGTERM before it is
  // killed.
  for (int i = 0; i < 500; i++) {
    if (waitpid(pid_, nullptr, WNOHANG) != 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

std::string XvfbServer::ShellEnvironment() const { return "env -u XAUTHORITY DISPLAY='" + display_ + "' "; }

std::string XvfbServer::Report() const {
  std::string report = failure_.empty() ? "" : failure_ + "\n";
  // Read here rather than with the tests' helpers: the latency tool starts its server with this too.
  std::ifstream log(logPath_, std::ios::binary);
  return report + "Xvfb's output:\n" + std::string(std::istreambuf_iterator<char>(log), {});
}
