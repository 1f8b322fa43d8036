// Program entry and the title screen, driven by scripted input.
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "support.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
const std::string kPrompt = "Zキーを押してください";

class Title : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dir_.Write("DATA/taitle.png", PngBytes(8, 8, 0xFF305070u));
    chdir_ = std::make_unique<ScopedChdir>(dir_.path());
  }
  void TearDown() override {
    chdir_.reset();
    GameTest::TearDown();
  }
  // Runs the title with actions after its nth presented frame; a title that does not end by
  // its 1000th frame is closed and fails the test.
  int RunScripted(const std::map<int, std::function<void()>>& at) {
    const int base = KitTestPresentedFrames();
    KitTestOnPresent([&at, base](int presented) {
      if (auto it = at.find(presented - base); it != at.end()) it->second();
      if (presented - base == 1000) {
        ADD_FAILURE() << "the title did not end";
        KitTestCloseWindow();
      }
    });
    const int outcome = RunTitleScreen();
    KitTestOnPresent(nullptr);
    return outcome;
  }
  int DrawnTexts(const std::string& text, int x, int y) {
    int n = 0;
    for (const KitCall& c : CallsOf(KitOp::DrawText)) {
      if (c.text != text) continue;
      EXPECT_EQ(c.x, x) << text;
      EXPECT_EQ(c.y, y) << text;
      EXPECT_EQ(c.color, kWhite) << text;
      n++;
    }
    return n;
  }
  TempDir dir_;
  std::unique_ptr<ScopedChdir> chdir_;
};

}  // namespace

TEST_F(Title, EndsOnAPressFromTheHundredthFrameOrOnQuit) {
  auto zDown = [] { KitTestKey(kKeyZ, true); };
  const struct {
    const char* name;
    std::function<void()> before;
    std::map<int, std::function<void()>> at;  // after that many presented frames
    int outcome;
    int presented;
  } cases[] = {
      // The first poll compares with nothing held, so a hold counts as a press; the 100th
      // frame is not presented.
      {"Z held from before the title", zDown, {}, kOutcomeStart, 99},
      {"first pad button held from before", [] { KitTestPadButton(kPadButtonA, true); }, {}, kOutcomeStart, 99},
      {"Z tapped in the first 99 frames is ignored", nullptr,
       {{50, [] { KitTestTapKey(kKeyZ); }}, {150, zDown}}, kOutcomeStart, 150},
      {"Z held from frame 98 on", nullptr, {{97, zDown}}, kOutcomeStart, 99},
      {"Z tapped just before the 100th frame", nullptr, {{99, [] { KitTestTapKey(kKeyZ); }}}, kOutcomeStart, 99},
      {"Escape held at the start", [] { KitTestKey(kKeyEscape, true); }, {}, kOutcomeQuit, 0},
      {"Escape during the prompt", nullptr, {{120, [] { KitTestKey(kKeyEscape, true); }}}, kOutcomeQuit, 120},
      {"Escape beats Z", [] { KitTestKey(kKeyEscape, true); KitTestKey(kKeyZ, true); }, {}, kOutcomeQuit, 0},
      {"window closed", nullptr, {{30, [] { KitTestCloseWindow(); }}}, kOutcomeQuit, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KitTestReset();
    KitTestUseHeadless();
    ASSERT_EQ(StartLibrary(), 0);
    if (c.before) c.before();
    EXPECT_EQ(RunScripted(c.at), c.outcome);
    EXPECT_EQ(KitTestPresentedFrames(), c.presented);
  }
}

TEST_F(Title, ShowsPictureVersionBestScoreAndLaterThePrompt) {
  gHiScore = 12345;
  gScore = 900;
  gLife = 3;
  gStageNumber = 6;
  EXPECT_EQ(RunScripted({{105, [] { KitTestKey(kKeyEscape, true); }}}), kOutcomeQuit);
  EXPECT_EQ(gScore, 0);
  EXPECT_EQ(gLife, 20);
  EXPECT_EQ(gStageNumber, 0);

  EXPECT_EQ(DrawnTexts("Ver 1.00", 340, 434), 105);
  // A full-width space after the label and an ordinary one at the end.
  EXPECT_EQ(DrawnTexts("HI_Score\u3000" "12345 ", 32, 32), 105);
  EXPECT_EQ(DrawnTexts(kPrompt, 300, 320), 6);  // frames 100 to 105

  const auto loads = CallsOf(KitOp::LoadImage);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].text, "DATA\\taitle.png");
  ASSERT_GT(loads[0].handle, 0);
  int pictures = 0;
  for (const KitCall& c : CallsOf(KitOp::DrawImage))
    if (c.handle == loads[0].handle && c.x == 0 && c.y == 0) pictures++;
  EXPECT_EQ(pictures, 105);
  EXPECT_EQ(KitTestPixel(4, 4), 0x305070u);
}

TEST_F(Title, PictureOfAnEarlierRunIsLetGo) {
  const int live = KitTestLiveHandles();
  int previous = 0;
  for (int run = 0; run < 3; run++) {
    KitTestClearCalls();
    EXPECT_EQ(RunScripted({{2, [] { KitTestKey(kKeyEscape, true); }}}), kOutcomeQuit);
    KitTestKey(kKeyEscape, false);
    const auto loads = CallsOf(KitOp::LoadImage);
    ASSERT_EQ(loads.size(), 1u);
    ASSERT_GT(loads[0].handle, previous);
    previous = loads[0].handle;
    const auto releases = CallsOf(KitOp::ReleaseImage);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0].handle, loads[0].handle);
    EXPECT_EQ(KitTestLiveHandles(), live);
  }
}

TEST_F(Title, WinMainEndsWithStatusZeroAndTheKitShutDown) {
  // A handle of the running kit: gone after WinMain, so the kit was ended.
  ASSERT_GT(KitTestMakeImage(2, 2, 0xFFFFFFFFu), 0);
  gHiScore = 777;
  KitTestOnPresent([](int presented) {
    if (presented == 1) KitTestCloseWindow();
  });
  EXPECT_EQ(WinMain(), 0);
  EXPECT_EQ(KitTestLiveHandles(), 0);
  // The best score starts at 0 for the program run.
  EXPECT_EQ(DrawnTexts("HI_Score\u3000" "0 ", 32, 32), 1);
  EXPECT_EQ(CallsOf(KitOp::Present).size(), 1u);
}

TEST_F(Title, WinMainWithEscapeHeldPresentsNothing) {
  KitTestKey(kKeyEscape, true);
  EXPECT_EQ(WinMain(), 0);
  EXPECT_EQ(CallsOf(KitOp::Present).size(), 0u);
  EXPECT_EQ(CallsOf(KitOp::DrawText).size(), 0u);
}

TEST(Entry, WinMainGivesUpWhenTheKitCannotStart) {
  // No display and no headless mode asked for: the kit refuses to start.
  EXPECT_EXIT(
      {
        KitTestReset();
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        std::exit(WinMain() == -1 ? 3 : 4);
      },
      ::testing::ExitedWithCode(3), "");
}
