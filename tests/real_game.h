// The real program in a real X window, for tests that play it as a user would: a private Xvfb
// server that keeps its screen in a file, the game started in a given folder, xdotool for real
// pointer and key events, and the window's pixels read back from the screen file.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "support.h"
#include "xvfb_screen.h"
#include "xvfb_server.h"

using Pixels = std::vector<std::uint32_t>;  // 800 x 512, 0x00RRGGBB, row by row

// The same hash for a frame read from the window and for the kit's back buffer.
std::uint64_t FrameHash(const std::uint32_t* pixels);

class RealGame {
 public:
  // Starts the server and the game, with `workDir` as the game's working folder. `preload`, when
  // given, is a library loaded into the game ahead of all others (LD_PRELOAD), and `environment`
  // NAME=value words for the game's environment (shell-quoted as needed).
  explicit RealGame(const std::string& workDir, const std::string& preload = "", const std::string& environment = "");
  // However the test went, the game ends: Escape, and if that is not enough, a kill.
  ~RealGame();
  RealGame(const RealGame&) = delete;
  RealGame& operator=(const RealGame&) = delete;

  // Waits until the game's window is up and the screen file can be read; false when it never is
  // (Report() then says what the server, the script and the game wrote).
  bool Start();

  // Runs xdotool with these arguments on the game's display.
  void Xdo(const std::string& arguments) const;
  // The pointer, in window pixels.
  void MoveTo(int x, int y) const;

  // The window's content as it stands in Xvfb's screen now.
  void Read(Pixels& out) const;
  std::uint32_t Pixel(int x, int y) const { return screen_.Rgb(winX_ + x, winY_ + y); }
  // Whether the window shows `expected` now, stopping at the first pixel that differs.
  bool Shows(const Pixels& expected) const;
  // A frame that two reads in a row agree on, so not one caught half written.
  void ReadSettled(Pixels& out) const;

  // Sends a signal to the game; false when there is no game to send it to.
  bool Signal(int signal) const;

  // Whether the game stands stopped by a signal (SIGSTOP, from the test or from itself).
  bool Stopped() const;
  bool Exited() const;
  // The game's exit status once it has ended; -1000 when it does not end within `limit`.
  int ExitStatus(std::chrono::seconds limit) const;
  // Everything the server, the session script and the game wrote, for failure messages.
  std::string Report() const;

 private:
  TempDir dir_;
  XvfbServer server_;
  std::thread session_;
  ScreenFile screen_;
  bool opened_ = false, placed_ = false;
  int winX_ = 0, winY_ = 0;
};
