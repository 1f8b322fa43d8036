// Click-to-screen latency of the real game in a real window: a private Xvfb keeps its screen in a
// file, the game runs a stage with nothing but the player's beams on a black field, and a real
// XTEST click is timed from the moment it is sent to the moment both beams stand in the screen
// file. Prints the median and the maximum over the clicks, and the frame rate, from how long the
// loading screen (one frame per timetable row) stays up.
//
//   velkorand_latency GAME [CLICKS]      (make latency: the game of build/, 50 clicks)
//
// A measuring tool, run by hand: the figures depend on the machine and how busy it is.
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "xvfb_screen.h"
#include "xvfb_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using XTestFakeButtonEventFn = int (*)(Display*, unsigned int, Bool, unsigned long);

// The pointer's place in the window and the pixels on both beams from the guns to it, as the
// game draws them (the same points as the player's real-window test).
constexpr int kAimX = 200, kAimY = 300;
constexpr int kBeamPixels[][2] = {{64, 450}, {132, 375}, {448, 450}, {324, 375}, {200, 300}};
constexpr auto kPatience = std::chrono::seconds(60);
// The loading picture: a small white square in the corner, shown for one frame per row.
constexpr int kLoadingRows = 301;
constexpr int kMarkX = 2, kMarkY = 2;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string Run(const std::string& command) {
  std::string out;
  if (FILE* f = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, f)) out += buffer;
    pclose(f);
  }
  return out;
}

void Write(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// An 8 x 8 white 24-bit BMP.
std::string WhiteSquareBmp() {
  std::string bmp = "BM";
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; i++) bmp.push_back(static_cast<char>((v >> (8 * i)) & 255u));
  };
  put(54 + 8 * 8 * 3, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(8, 4);
  put(8, 4);
  put(1, 2);
  put(24, 2);
  put(0, 4);
  put(8 * 8 * 3, 4);
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  bmp.append(8 * 8 * 3, static_cast<char>(255));
  return bmp;
}

struct Window {
  const ScreenFile& screen;
  int x, y;
  bool Loading() const { return screen.Rgb(x + kMarkX, y + kMarkY) == 0xFFFFFFu; }
  bool BeamsShown() const {
    for (const auto& p : kBeamPixels)
      if (screen.Rgb(x + p[0], y + p[1]) != 0xFFFFFFu) return false;
    return true;
  }
  bool BeamsGone() const {
    for (const auto& p : kBeamPixels)
      if (screen.Rgb(x + p[0], y + p[1]) == 0xFFFFFFu) return false;
    return true;
  }
};

// Watches the screen file until `done` holds; the time it did, or nothing after the patience.
template <class F>
bool WaitUntil(F done, Clock::time_point& when) {
  const auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    if (done()) {
      when = Clock::now();
      return true;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return false;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int Measure(const std::string& game, int clicks, const std::string& dir) {
  std::string story = "story\nheader\n";
  for (int row = 0; row < kLoadingRows; row++) story += "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n";
  Write(dir + "/data/DATA2/story.csv", story);
  Write(dir + "/data/DATA/load.png", WhiteSquareBmp());
  Write(dir + "/data/MAP/test3.txt", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n");
  std::filesystem::create_directories(dir + "/fb");

  const XvfbServer xvfb(dir + "/xvfb.log", dir + "/fb");
  if (!xvfb.Running()) {
    std::fprintf(stderr, "%s", xvfb.Report().c_str());
    return 1;
  }
  const std::string display = xvfb.Display();
  setenv("DISPLAY", display.c_str(), 1);
  unsetenv("XAUTHORITY");
  unsetenv("SDL_VIDEODRIVER");
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  int status = 1;
  const std::string gamePath = std::filesystem::absolute(game).string();
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir + "/data");
  pid_t gamePid = -1;
  SpawnLogged({gamePath}, dir + "/game.log", gamePid);
  std::filesystem::current_path(before);

  Display* x = XOpenDisplay(display.c_str());
  void* xtst = dlopen("libXtst.so.6", RTLD_LAZY | RTLD_LOCAL);
  auto fakeButton = xtst ? reinterpret_cast<XTestFakeButtonEventFn>(dlsym(xtst, "XTestFakeButtonEvent")) : nullptr;
  std::string window = Run("timeout 60 xdotool search --sync --onlyvisible --name '^Velkorand$' | head -n1");
  window.erase(std::remove(window.begin(), window.end(), '\n'), window.end());
  const std::string geometry = Run("xdotool getwindowgeometry --shell " + window);
  ScreenFile screen;
  const bool opened = screen.Open(dir + "/fb/Xvfb_screen0");
  int winX = -1, winY = -1;
  for (const char* key : {"\nX=", "\nY="})
    if (const size_t at = ("\n" + geometry).find(key); at != std::string::npos)
      (key[1] == 'X' ? winX : winY) = std::atoi(("\n" + geometry).c_str() + at + 3);

  if (gamePid <= 0 || !x || !fakeButton || window.empty() || !opened || winX < 0 || winY < 0) {
    std::fprintf(stderr, "set-up failed: game %s, display %s, XTEST %s, window %s, screen file %s\n",
                 gamePid > 0 ? "started" : "not started", x ? "open" : "not open", fakeButton ? "found" : "missing",
                 window.empty() ? "not found" : "found", opened ? "open" : "not open");
  } else {
    Run("xdotool windowfocus --sync " + window + " mousemove --sync " + std::to_string(winX + kAimX) + " " +
        std::to_string(winY + kAimY));
    Window win{screen, winX, winY};
    auto click = [&] {
      fakeButton(x, 1, True, 0);
      fakeButton(x, 1, False, 0);
      const auto sent = Clock::now();
      XFlush(x);
      return sent;
    };

    // Z leaves the title once its prompt is up (100 frames); the loading screen's rows then take a
    // frame each.
    Clock::time_point loadingFrom, loadingTo;
    bool loaded = false;
    for (auto deadline = Clock::now() + kPatience; !loaded && Clock::now() < deadline;) {
      Run("xdotool key z");
      for (auto until = Clock::now() + std::chrono::milliseconds(100); !loaded && Clock::now() < until;) {
        loaded = win.Loading();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    }
    loadingFrom = Clock::now();
    const bool inStage = loaded && WaitUntil([&] { return !win.Loading(); }, loadingTo);

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> phase(0, 50000);  // µs: clicks at every phase of a frame
    std::vector<double> latency;
    for (int i = 0; inStage && i < clicks; i++) {
      Clock::time_point gone, up;
      if (!WaitUntil([&] { return win.BeamsGone(); }, gone)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(40) + std::chrono::microseconds(phase(random)));
      const auto sent = click();
      if (!WaitUntil([&] { return win.BeamsShown(); }, up)) {
        std::fprintf(stderr, "click %d: the beams never showed\n", i + 1);
        break;
      }
      latency.push_back(Millis(up - sent));
    }
    if (static_cast<int>(latency.size()) == clicks) {
      std::printf("%d clicks: click to beams on screen median %.1f ms, max %.1f ms, min %.1f ms\n", clicks,
                  Median(latency), *std::max_element(latency.begin(), latency.end()),
                  *std::min_element(latency.begin(), latency.end()));
      const double loading = Millis(loadingTo - loadingFrom);
      std::printf("loading screen: %d frames in %.0f ms, %.2f frames per second\n", kLoadingRows, loading,
                  kLoadingRows * 1000.0 / loading);
      status = 0;
    } else {
      std::fprintf(stderr, "only %zu of %d clicks measured; the game's output is in %s/game.log\n", latency.size(),
                   clicks, dir.c_str());
    }
    Run("xdotool key Escape");
  }
  if (x) XCloseDisplay(x);
  if (gamePid > 0) {
    // Once reaped, the game's pid may name another process: only a child not yet reaped is killed.
    bool reaped = false;
    for (int i = 0; i < 500 && !reaped; i++) {
      const pid_t ended = waitpid(gamePid, nullptr, WNOHANG);
      reaped = ended == gamePid || (ended < 0 && errno != EINTR);
      if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!reaped) {
      kill(gamePid, SIGKILL);
      while (waitpid(gamePid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s GAME [CLICKS]\n", argv[0]);
    return 2;
  }
  const int clicks = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
  char pattern[] = "/tmp/velkorand-latency-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const int status = Measure(argv[1], clicks, pattern);
  if (status == 0) std::filesystem::remove_all(pattern);
  return status;
}
