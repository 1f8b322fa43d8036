// The real program, played as a user would: a real X window under Xvfb, real key and mouse
// events through xdotool, and the screen read back from Xvfb's screen file. The title and the
// first frame of stage 1 are compared pixel for pixel with the images in tests/golden/.
//
// To remake the golden images (and then look at them before committing):
//   VELKORAND_UPDATE_GOLDEN=1 ./test_playthrough
#include <png.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support.h"
#include "xvfb_screen.h"

namespace {

using Clock = std::chrono::steady_clock;
using Pixels = std::vector<std::uint32_t>;  // 800 x 512, 0x00RRGGBB, row by row

const std::string kGoldenDir = std::string(VELKORAND_SOURCE_DIR) + "/tests/golden";

// Runs inside xvfb-run from data/; $1 is the game, $2 the folder where the test and the script
// meet. The test sends the input itself, so it needs the display and its key.
constexpr const char* kSessionScript = R"sh(#!/bin/sh
printf '%s\n%s\n' "$DISPLAY" "$XAUTHORITY" > "$2/display.tmp" && mv "$2/display.tmp" "$2/display"
# In sanitizer builds the game skips the leak check here: SDL's X11 backend loads D-Bus, which
# keeps its connection data at exit, and unloads it again, so the leak cannot even be told by its
# library. The game's own memory is leak-checked by the headless whole-game test and the soak.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
env -u SDL_VIDEODRIVER timeout 120 "$1" > "$2/game.log" 2>&1 &
game=$!
win=$(timeout 30 xdotool search --sync --name '^Velkorand$' | head -n 1)
xdotool getwindowgeometry --shell "$win" > "$2/geometry.tmp" && mv "$2/geometry.tmp" "$2/geometry"
xdotool windowfocus --sync "$win"
wait $game
echo $? > "$2/status.tmp" && mv "$2/status.tmp" "$2/status"
)sh";

bool ReadPng(const std::string& path, Pixels& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_BGRA;
  if (image.width != kScreenWidth || image.height != kScreenHeight) {
    png_image_free(&image);
    return false;
  }
  out.assign(kScreenWidth * kScreenHeight, 0);
  if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) return false;
  for (std::uint32_t& p : out) p &= 0xFFFFFFu;
  return true;
}

bool WritePng(const std::string& path, const Pixels& pixels) {
  Pixels opaque(pixels);
  for (std::uint32_t& p : opaque) p |= 0xFF000000u;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  image.format = PNG_FORMAT_BGRA;
  return png_image_write_to_file(&image, path.c_str(), 0, opaque.data(), 0, nullptr) != 0;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Hex(std::uint32_t rgb) {
  char text[16];
  std::snprintf(text, sizeof text, "#%06x", rgb);
  return text;
}

// Where two frames part: the first differing pixel in reading order and how many differ.
std::string Difference(const Pixels& expected, const Pixels& observed) {
  long count = 0;
  int first = -1;
  for (size_t i = 0; i < expected.size(); i++) {
    if (expected[i] == observed[i]) continue;
    if (first < 0) first = static_cast<int>(i);
    count++;
  }
  if (first < 0) return "no difference";
  const int x = first % kScreenWidth, y = first / kScreenWidth;
  return "first differing pixel at (" + std::to_string(x) + ", " + std::to_string(y) + "): expected " +
         Hex(expected[first]) + ", observed " + Hex(observed[first]) + "; " + std::to_string(count) +
         " pixels differ";
}

long DifferingPixels(const Pixels& a, const Pixels& b) {
  long count = 0;
  for (size_t i = 0; i < a.size(); i++) count += a[i] != b[i];
  return count;
}

class RealGame {
 public:
  RealGame() {
    std::filesystem::create_directories(dir_.path() + "/fb");
    dir_.Write("session.sh", kSessionScript);
    const std::string command = "cd '" + DataDir() + "' && xvfb-run -a -s '-screen 0 1024x768x24 -fbdir " +
                                dir_.path() + "/fb' sh " + dir_.path() + "/session.sh " + VELKORAND_BINARY +
                                " " + dir_.path() + " > " + dir_.path() + "/xvfb.log 2>&1";
    session_ = std::thread([command] { std::system(command.c_str()); });
  }
  ~RealGame() {
    // However the test went, the game must end: Escape, and the script's timeout behind it.
    if (!Exited()) Xdo("key Escape");
    session_.join();
  }

  // The display, the window and its screen file, once the game's window is up.
  bool Start() {
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
      if (display_.empty()) {
        std::istringstream lines(ReadText(dir_.path() + "/display"));
        std::string display, xauthority;
        if (std::getline(lines, display) && std::getline(lines, xauthority)) {
          display_ = display;
          xauthority_ = xauthority;
        }
      }
      if (!opened_) opened_ = screen_.Open(dir_.path() + "/fb/Xvfb_screen0");
      if (!placed_) placed_ = ReadGeometry(dir_.path() + "/geometry", winX_, winY_);
      if (!display_.empty() && opened_ && placed_) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  void Xdo(const std::string& arguments) {
    if (display_.empty()) return;
    const std::string command = "DISPLAY='" + display_ + "' XAUTHORITY='" + xauthority_ + "' xdotool " +
                                arguments + " >/dev/null 2>&1";
    std::system(command.c_str());
  }
  // The pointer, in window pixels.
  void MoveTo(int x, int y) {
    Xdo("mousemove --sync " + std::to_string(winX_ + x) + " " + std::to_string(winY_ + y));
  }

  // The window's content as it stands in Xvfb's screen now.
  void Read(Pixels& out) const {
    out.resize(kScreenWidth * kScreenHeight);
    for (int y = 0; y < kScreenHeight; y++)
      for (int x = 0; x < kScreenWidth; x++) out[y * kScreenWidth + x] = screen_.Rgb(winX_ + x, winY_ + y);
  }

  // Whether the window shows `expected` now, stopping at the first pixel that differs.
  bool Shows(const Pixels& expected) const {
    for (int y = 0; y < kScreenHeight; y++)
      for (int x = 0; x < kScreenWidth; x++)
        if (screen_.Rgb(winX_ + x, winY_ + y) != expected[y * kScreenWidth + x]) return false;
    return true;
  }
  // A sample of the window's pixels, cheap enough to tell at every poll whether the frame changed.
  std::uint64_t Signature() const {
    std::uint64_t h = 0;
    for (int i = 0; i < kScreenWidth * kScreenHeight; i += 61)
      h = (h ^ screen_.Rgb(winX_ + i % kScreenWidth, winY_ + i / kScreenWidth)) * 0x100000001b3ull;
    return h;
  }

  // Polls the screen several times a millisecond until the window shows `expected` exactly: a
  // frame that is on screen for one display refresh is seen. A read taken while Xvfb writes a
  // frame is torn and simply fails to match; the next one catches it. On a miss, `closest`
  // holds the observed frame nearest to the expected one.
  bool WaitFor(const Pixels& expected, std::chrono::milliseconds limit, Pixels& closest) {
    const auto deadline = Clock::now() + limit;
    Pixels now;
    long best = -1;
    std::uint64_t previous = 0;
    while (Clock::now() < deadline) {
      if (Shows(expected)) return true;
      const std::uint64_t signature = Signature();
      if (signature != previous) {
        previous = signature;
        Read(now);
        const long differing = DifferingPixels(expected, now);
        if (best < 0 || differing < best) best = differing, closest = now;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }

  // A frame that two reads in a row agree on, so not one caught half written.
  void ReadSettled(Pixels& out) const {
    Pixels again;
    Read(out);
    for (;;) {
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      Read(again);
      if (again == out) return;
      out.swap(again);
    }
  }

  bool Exited() const { return std::filesystem::exists(dir_.path() + "/status"); }
  // The game's exit status, once it has ended; -1000 when it does not end in time.
  int ExitStatus(std::chrono::seconds limit) const {
    const auto deadline = Clock::now() + limit;
    while (!Exited() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return Exited() ? std::atoi(ReadText(dir_.path() + "/status").c_str()) : -1000;
  }
  std::string GameLog() const { return ReadText(dir_.path() + "/game.log"); }

 private:
  TempDir dir_;
  std::thread session_;
  ScreenFile screen_;
  std::string display_, xauthority_;
  bool opened_ = false, placed_ = false;
  int winX_ = 0, winY_ = 0;
};

bool Updating() {
  const char* update = std::getenv("VELKORAND_UPDATE_GOLDEN");
  return update != nullptr && std::strcmp(update, "1") == 0;
}

// Waits for the golden frame, or in update mode takes the frame that `take` picks and writes
// it as the new golden image. On a miss the closest observed frame is written beside the build.
void CheckFrame(RealGame& game, const char* name, std::chrono::milliseconds limit,
                const std::function<void(Pixels&)>& take) {
  const std::string golden = kGoldenDir + "/" + name + ".png";
  if (Updating()) {
    Pixels frame;
    take(frame);
    ASSERT_TRUE(WritePng(golden, frame)) << golden;
    return;
  }
  Pixels expected, closest;
  ASSERT_TRUE(ReadPng(golden, expected)) << "cannot read " << golden << " as an 800 x 512 PNG";
  if (game.WaitFor(expected, limit, closest)) return;
  const std::string observed =
      (std::filesystem::path(VELKORAND_BINARY).parent_path() / (std::string(name) + "-observed.png")).string();
  if (closest.empty()) game.Read(closest);
  WritePng(observed, closest);
  ADD_FAILURE() << name << ": the window never showed the golden frame; closest observed frame: "
                << Difference(expected, closest) << " (written to " << observed << ")";
}

TEST(Playthrough, TitleStageOneScoreAndEscape) {
  ASSERT_EQ(std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null"), 0)
      << "xvfb-run and xdotool are needed (make deps-test)";
  RealGame game;
  ASSERT_TRUE(game.Start()) << "no window from the game";
  // The pointer stays right of the window until the aiming starts: the player point keeps its
  // start position and the pointer is drawn nowhere in the window.
  game.MoveTo(900, 300);

  // The title is the same frame from its 100th on: the picture, the version line, the best
  // score and the prompt.
  CheckFrame(game, "title", std::chrono::seconds(20), [&](Pixels& frame) {
    std::this_thread::sleep_for(std::chrono::seconds(3));
    game.ReadSettled(frame);
  });

  // Z, the loading screen (one frame per timetable row), then the stage's first frame, on
  // screen for one display refresh.
  Pixels title;
  game.ReadSettled(title);
  game.Xdo("key z");
  CheckFrame(game, "stage1-first-frame", std::chrono::seconds(30), [&](Pixels& frame) {
    // The loading picture holds for about four seconds; the first other frame after it is
    // the stage's first.
    Pixels loading;
    for (auto since = Clock::now();; ) {
      Pixels now;
      game.ReadSettled(now);
      if (now != loading) loading.swap(now), since = Clock::now();
      if (loading != title && Clock::now() - since > std::chrono::seconds(1)) break;
    }
    do game.ReadSettled(frame);
    while (frame == loading);
  });

  // The score (eleven digits at y 65 on the panel) changes once a click hits an enemy. The
  // first scouts come down the middle two seconds into the stage.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the numbers' pop has settled
  auto scoreDigits = [&] {
    Pixels frame;
    game.ReadSettled(frame);
    Pixels digits;
    for (int y = 36; y <= 82; y++)
      for (int x = 600; x < kScreenWidth; x++) digits.push_back(frame[y * kScreenWidth + x]);
    return digits;
  };
  const Pixels scoreBefore = scoreDigits();
  game.MoveTo(264, 150);
  bool scored = false;
  for (auto deadline = Clock::now() + std::chrono::seconds(30); !scored && Clock::now() < deadline;) {
    game.Xdo("click 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    scored = scoreDigits() != scoreBefore;
  }
  EXPECT_TRUE(scored) << "clicks on the scouts' path never changed the score on screen";

  game.Xdo("key Escape");
  EXPECT_EQ(game.ExitStatus(std::chrono::seconds(20)), 0) << game.GameLog();
}

}  // namespace
