// The real program, played as a user would: a real X window under Xvfb, real key and mouse
// events through xdotool, and the screen read back from Xvfb's screen file. The title must show
// in the window exactly as in tests/golden/title.png. The first frames of stage 1 are drawn
// headless by the game's own code, the first of them must equal tests/golden/stage1-first-frame.png,
// and the window must show them exactly (any of the first two seconds' frames: a single frame is on
// screen for only 16 ms, which a loaded machine may let pass unseen).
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
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "real_game.h"
#include "support.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string kGoldenDir = std::string(VELKORAND_SOURCE_DIR) + "/tests/golden";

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

bool Updating() {
  const char* update = std::getenv("VELKORAND_UPDATE_GOLDEN");
  return update != nullptr && std::strcmp(update, "1") == 0;
}

constexpr int kStageFramesWatched = 120;

// What the game draws headless, by its own code from the same data: the title from its 100th
// frame on, and stage 1's first frames (no input reaches the play field, so they depend on
// nothing but the data).
struct HeadlessFrames {
  Pixels title, stageFirst;
  std::set<std::uint64_t> stage;  // hashes of stage 1's frames 1 to kStageFramesWatched
};

HeadlessFrames DrawHeadless() {
  HeadlessFrames out;
  ScopedChdir inData(DataDir());
  KitTestReset();
  ResetGameState();
  KitTestUseHeadless();
  int titleFrames = 0;
  KitTestOnPresent([&](int) {
    const std::uint32_t* buffer = KitTestBackBuffer();
    if (gStageNumber == 0) {
      if (++titleFrames == 100) {
        out.title.assign(buffer, buffer + kScreenWidth * kScreenHeight);
        KitTestTapKey(kKeyZ);
      }
      return;
    }
    // The loading frames present with the count at 1; frame n presents with it at n + 1.
    const int frame = gFrameCount - 1;
    if (frame < 1) return;
    if (frame == 1) out.stageFirst.assign(buffer, buffer + kScreenWidth * kScreenHeight);
    out.stage.insert(FrameHash(buffer));
    if (frame == kStageFramesWatched) KitTestTapKey(kKeyEscape);
  });
  EXPECT_EQ(WinMain(), 0);
  KitTestReset();
  return out;
}

// Compares a headless frame with its golden image, or in update mode writes it as the new one.
void CheckGolden(const char* name, const Pixels& drawn) {
  const std::string golden = kGoldenDir + "/" + name + ".png";
  ASSERT_EQ(drawn.size(), static_cast<size_t>(kScreenWidth * kScreenHeight)) << name << " was never drawn";
  if (Updating()) {
    ASSERT_TRUE(WritePng(golden, drawn)) << golden;
    return;
  }
  Pixels expected;
  ASSERT_TRUE(ReadPng(golden, expected)) << "cannot read " << golden << " as an 800 x 512 PNG";
  if (expected == drawn) return;
  const std::string written =
      (std::filesystem::path(VELKORAND_BINARY).parent_path() / (std::string(name) + "-drawn.png")).string();
  WritePng(written, drawn);
  ADD_FAILURE() << name << ": the game draws another frame than the golden image: " << Difference(expected, drawn)
                << " (written to " << written << ")";
}

// Polls the window until `matches` holds for what it shows. A read taken while Xvfb writes a
// frame is torn and simply fails to match; the next one catches it. On a miss, `closest` holds
// the observed frame nearest to `reference`.
bool WatchWindow(const RealGame& game, const std::function<bool(const Pixels&)>& matches, const Pixels& reference,
                 Pixels& closest) {
  const auto deadline = Clock::now() + kRealWindowPatience;
  Pixels now;
  long best = -1;
  while (Clock::now() < deadline && !game.Exited()) {
    game.Read(now);
    if (matches(now)) return true;
    const long differing = DifferingPixels(reference, now);
    if (best < 0 || differing < best) best = differing, closest = now;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

void ExpectWindowShows(const RealGame& game, const char* name, const std::function<bool(const Pixels&)>& matches,
                       const Pixels& reference) {
  Pixels closest;
  if (WatchWindow(game, matches, reference, closest)) return;
  const std::string observed =
      (std::filesystem::path(VELKORAND_BINARY).parent_path() / (std::string(name) + "-observed.png")).string();
  if (closest.empty()) game.Read(closest);
  WritePng(observed, closest);
  ADD_FAILURE() << name << ": the window never showed it; closest observed frame: " << Difference(reference, closest)
                << " (written to " << observed << ")\n"
                << game.Report();
}

TEST(Playthrough, TitleStageOneScoreAndEscape) {
  ASSERT_EQ(std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null"), 0)
      << "Xvfb and xdotool are needed (make deps-test)";
  const HeadlessFrames drawn = DrawHeadless();
  CheckGolden("title", drawn.title);
  CheckGolden("stage1-first-frame", drawn.stageFirst);
  if (Updating() || HasFatalFailure()) return;

  RealGame game(DataDir());
  ASSERT_TRUE(game.Start()) << "no window from the game\n" << game.Report();
  // The pointer stays right of the window until the aiming starts: the player point keeps its
  // start position and the pointer is drawn nowhere in the window.
  game.MoveTo(900, 300);

  // The title is the same frame from its 100th on: the picture, the version line, the best
  // score and the prompt.
  ExpectWindowShows(game, "title", [&](const Pixels& now) { return now == drawn.title; }, drawn.title);

  // Z, the loading screen (one frame per timetable row), then the stage's frames.
  game.Xdo("key z");
  ExpectWindowShows(
      game, "stage1-first-frames",
      [&](const Pixels& now) { return drawn.stage.count(FrameHash(now.data())) != 0; }, drawn.stageFirst);

  // The score (eleven digits at y 65 on the panel) changes once a click hits an enemy. The
  // first scouts come down the middle two seconds into the stage.
  auto scoreDigits = [&] {
    Pixels frame;
    game.ReadSettled(frame);
    Pixels digits;
    for (int y = 36; y <= 82; y++)
      for (int x = 600; x < kScreenWidth; x++) digits.push_back(frame[y * kScreenWidth + x]);
    return digits;
  };
  // The numbers pop at the stage's start; the score is read once it has settled.
  Pixels scoreBefore = scoreDigits();
  for (Pixels again;; scoreBefore.swap(again)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    again = scoreDigits();
    if (again == scoreBefore || game.Exited()) break;
  }
  game.MoveTo(264, 150);
  bool scored = false;
  for (auto deadline = Clock::now() + kRealWindowPatience; !scored && Clock::now() < deadline && !game.Exited();) {
    game.Xdo("click 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    scored = scoreDigits() != scoreBefore;
  }
  EXPECT_TRUE(scored) << "clicks on the scouts' path never changed the score on screen\n" << game.Report();

  game.Xdo("key Escape");
  EXPECT_EQ(game.ExitStatus(kRealWindowPatience), 0) << game.Report();
}

}  // namespace
