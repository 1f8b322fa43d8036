/*
 * Runs the real game binary in a private Xvfb server and lets a test drive it as a user would. The
 * constructor writes a shell script into a temporary folder and runs it on a background thread.
 * The script starts the game, then writes the game's pid, the window's geometry and finally its
 * exit status into that folder. Every query here polls those files, so Start() must succeed before
 * pixels or pointer positions mean anything. The destructor asks the game to quit, kills it if it
 * does not, and waits for the script to end.
 */
#include "real_game.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace {

// Runs on the server's display; $1 is the game, $2 the folder where the test and the script meet,
// $3 the seconds to wait for the window.
constexpr const char* kSessionScript = R"sh(#!/bin/sh
# In sanitizer builds the game skips the leak check here: SDL's X11 backend loads D-Bus, which
# keeps its connection data at exit, and unloads it again, so the leak cannot even be told by its
# library. The game's own memory is leak-checked by the headless whole-game test and the soak.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# A library preloaded into the game comes ahead of the sanitizers' runtime, which they allow only
# when told.
if [ -n "$GAME_PRELOAD" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
fi
LD_PRELOAD="$GAME_PRELOAD" env -u SDL_VIDEODRIVER "$1" > "$2/game.log" 2>&1 &
game=$!
echo $game > "$2/pid"
# The window is looked for until it can be measured: one that goes away in between is not it.
end=$(($(date +%s) + $3))
while :; do
  win=$(xdotool search --onlyvisible --name '^Velkorand$' 2>/dev/null | tail -n 1)
  if [ -n "$win" ] && xdotool getwindowgeometry --shell "$win" > "$2/geometry.tmp" 2>/dev/null; then
    timeout "$3" xdotool windowfocus --sync "$win"
    mv "$2/geometry.tmp" "$2/geometry"
    break
  fi
  if [ "$(date +%s)" -ge $end ] || ! kill -0 $game 2>/dev/null; then
    echo "no window named Velkorand within $3 s"
    break
  fi
  sleep 0.1
done
wait $game
echo $? > "$2/status.tmp" && mv "$2/status.tmp" "$2/status"
)sh";

// Makes the screen folder before the server is built, returning the path so that it can stand
// inside the member initializer.
std::string MadeFolder(const std::string& path) {
  std::filesystem::create_directories(path);
  return path;
}

using Clock = std::chrono::steady_clock;

}  // namespace

// Follows the FNV-1a pattern but folds in whole pixels instead of bytes, using only the low 24
// bits, so a differing top byte never changes the hash; reads exactly kScreenWidth*kScreenHeight
// values.
std::uint64_t FrameHash(const std::uint32_t* pixels) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (int i = 0; i < kScreenWidth * kScreenHeight; i++) h = (h ^ (pixels[i] & 0xFFFFFFu)) * 0x100000001b3ull;
  return h;
}

// dir_ is declared before server_, so its path is ready when server_'s initializer uses it.
RealGame::RealGame(const std::string& workDir, const std::string& preload, const std::string& environment)
    : server_(dir_.path() + "/xvfb.log", MadeFolder(dir_.path() + "/fb")) {
  // With no server there is no thread, so the destructor returns at once and Start() reports
  // false.
  if (!server_.Running()) return;
  dir_.Write("session.sh", kSessionScript);
  const std::string command = "cd '" + workDir + "' && " + server_.ShellEnvironment() + "GAME_PRELOAD='" + preload +
                              "' " + environment + " sh '" + dir_.path() +
                              "/session.sh' '" + VELKORAND_BINARY + "' '" + dir_.path() + "' " +
                              std::to_string(kRealWindowPatience.count()) + " > '" + dir_.path() +
                              "/session.log' 2>&1";
  // std::system blocks until the script ends, and the script waits for the game, so this thread
  // lives as long as the game.
  session_ = std::thread([command] { std::system(command.c_str()); });
}

RealGame::~RealGame() {
  if (!session_.joinable()) return;
  if (!Exited()) {
    Xdo("key Escape");
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!Exited() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Signal sends nothing once the status file exists, so the kill only reaches a game that
    // ignored Escape for 30 s.
    Signal(SIGKILL);
  }
  // Joining waits for the script to write the status file.
  session_.join();
}

bool RealGame::Start() {
  if (!server_.Running()) return false;
  const auto deadline = Clock::now() + kRealWindowPatience;
  while (Clock::now() < deadline && !Exited()) {
    // Each flag latches once true, so a later pass never reopens the screen or rereads the
    // geometry.
    if (!opened_) opened_ = screen_.Open(dir_.path() + "/fb/Xvfb_screen0");
    // The script renames the geometry file into place only after focusing the window, so a file
    // found here is complete.
    if (!placed_) placed_ = ReadGeometry(dir_.path() + "/geometry", winX_, winY_);
    if (opened_ && placed_) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void RealGame::Xdo(const std::string& arguments) const {
  if (!server_.Running()) return;
  // Blocks until xdotool ends; its output and exit status are dropped.
  std::system((server_.ShellEnvironment() + "xdotool " + arguments + " >/dev/null 2>&1").c_str());
}

void RealGame::MoveTo(int x, int y) const {
  // Window coordinates become screen coordinates: with the window at (100, 50), MoveTo(10, 20)
  // moves to 110 70.
  Xdo("mousemove --sync " + std::to_string(winX_ + x) + " " + std::to_string(winY_ + y));
}

void RealGame::Read(Pixels& out) const {
  out.resize(kScreenWidth * kScreenHeight);
  for (int y = 0; y < kScreenHeight; y++)
    for (int x = 0; x < kScreenWidth; x++) out[y * kScreenWidth + x] = Pixel(x, y);
}

bool RealGame::Shows(const Pixels& expected) const {
  for (int y = 0; y < kScreenHeight; y++)
    for (int x = 0; x < kScreenWidth; x++)
      if (Pixel(x, y) != expected[y * kScreenWidth + x]) return false;
  return true;
}

// Reads 0.5 ms apart until two reads match; the swap keeps the newest read in out. There is no
// limit on the number of rounds.
void RealGame::ReadSettled(Pixels& out) const {
  Pixels again;
  Read(out);
  for (;;) {
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    Read(again);
    if (again == out) return;
    out.swap(again);
  }
}

bool RealGame::Signal(int signal) const {
  // A missing pid file reads as empty, and atoi gives 0, so nothing is sent.
  const int pid = std::atoi(ReadWholeFile(dir_.path() + "/pid").c_str());
  return pid > 0 && !Exited() && kill(pid, signal) == 0;
}

bool RealGame::Stopped() const {
  const int pid = std::atoi(ReadWholeFile(dir_.path() + "/pid").c_str());
  if (pid <= 0 || Exited()) return false;
  // The state follows the command name's closing parenthesis in /proc/<pid>/stat.
  const std::string stat = ReadWholeFile("/proc/" + std::to_string(pid) + "/stat");
  // rfind, because the command name itself may hold a ')'; the state letter sits two characters
  // on, after a space.
  const size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'T';
}

bool RealGame::Exited() const { return std::filesystem::exists(dir_.path() + "/status"); }

int RealGame::ExitStatus(std::chrono::seconds limit) const {
  const auto deadline = Clock::now() + limit;
  while (!Exited() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // -1000 cannot be confused with a shell exit status, which lies in 0..255.
  return Exited() ? std::atoi(ReadWholeFile(dir_.path() + "/status").c_str()) : -1000;
}

std::string RealGame::Report() const {
  return server_.Report() + "\nsession:\n" + ReadWholeFile(dir_.path() + "/session.log") + "\ngame (stdout and stderr):\n" +
         ReadWholeFile(dir_.path() + "/game.log") + "\nwindow " + (placed_ ? "placed" : "never placed") +
         ", screen file " + (opened_ ? "open" : "never opened") + "\n";
}
