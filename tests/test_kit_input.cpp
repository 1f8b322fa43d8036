// Input latching and old taps, the closed window, virtual time and the frame counters.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "real_game.h"
#include "support.h"

using KitInput = GameTest;

namespace {

struct Device {
  const char* name;
  std::function<void(bool, std::int64_t)> script;  // a press (true) or a release (false) at a time
  std::function<bool()> down;                       // what the game reads
  // Queues a press or release, by default at the moment of the call.
  void press(bool isDown, std::int64_t at = KitTestInputMillis()) const { script(isDown, at); }
};

const Device kDevices[] = {
    {"Z key", [](bool d, std::int64_t at) { KitTestKey(kKeyZ, d, at); }, [] { return IsKeyDown(kKeyZ) == 1; }},
    {"Escape", [](bool d, std::int64_t at) { KitTestKey(kKeyEscape, d, at); },
     [] { return IsKeyDown(kKeyEscape) == 1; }},
    {"Z on the pad", [](bool d, std::int64_t at) { KitTestKey(kKeyZ, d, at); },
     [] { return (GetPadState(kPadOneWithKeyboard) & kPadButtonA) != 0; }},
    {"pad button", [](bool d, std::int64_t at) { KitTestPadButton(kPadButtonA, d, at); },
     [] { return (GetPadState(kPadOneWithKeyboard) & kPadButtonA) != 0; }},
    {"left button", [](bool d, std::int64_t at) { KitTestMouse(kMouseLeft, d, at); },
     [] { return GetMouseButtons() == kMouseLeft; }},
    {"right button", [](bool d, std::int64_t at) { KitTestMouse(kMouseRight, d, at); },
     [] { return GetMouseButtons() == kMouseRight; }},
};

}  // namespace

TEST_F(KitInput, TapBetweenTwoPollsReadsDownForOneFrame) {
  for (const Device& d : kDevices) {
    SCOPED_TRACE(d.name);
    d.press(true);
    d.press(false);
    EXPECT_FALSE(d.down()) << "read before the pump";
    ASSERT_EQ(PumpMessages(), 0);
    EXPECT_TRUE(d.down());
    EXPECT_TRUE(d.down()) << "stays until the next pump";
    PumpMessages();
    EXPECT_FALSE(d.down());
  }
}

TEST_F(KitInput, HeldUntilReleased) {
  for (const Device& d : kDevices) {
    SCOPED_TRACE(d.name);
    d.press(true);
    for (int frame = 0; frame < 3; frame++) {
      PumpMessages();
      EXPECT_TRUE(d.down()) << "frame " << frame;
    }
    d.press(false);
    PumpMessages();
    EXPECT_FALSE(d.down());
    // Released and pressed again within one pump: down.
    d.press(true);
    PumpMessages();
    d.press(false);
    d.press(true);
    PumpMessages();
    EXPECT_TRUE(d.down());
    d.press(false);
    PumpMessages();
    EXPECT_FALSE(d.down());
  }
}

// The loading screen presents frame after frame without pumping; whatever was tapped meanwhile
// reaches the game at its first pump. Old taps are not news there, but a hold is, and so is a tap
// within the last frame, however slow the game's own frames were.
TEST_F(KitInput, OldTapsAreNotNewsButHoldsAndRecentTapsAre) {
  struct Event {
    bool down;
    int ago;  // ms before the pump
  };
  struct Case {
    const char* what;
    std::vector<Event> events;
    int framesShown;  // presented after the events, before the pump
    bool counts;
  };
  const Case cases[] = {
      {"a tap during the frame", {{true, 5}, {false, 4}}, 1, true},
      {"a tap during loading: 100 ms and five frames back", {{true, 101}, {false, 100}}, 5, false},
      {"a tap long ago, but the game has shown one frame since: its own slow frame", {{true, 101}, {false, 100}},
       1, true},
      {"two frames since: a frame with a damage flash", {{true, 101}, {false, 100}}, 2, true},
      {"many frames since, but all within two frame periods", {{true, 31}, {false, 30}}, 5, true},
      {"just over two frame periods and three frames back", {{true, 35}, {false, 34}}, 3, false},
      {"held since long before", {{true, 1000}}, 5, true},
      {"held long before and released long ago", {{true, 1000}, {false, 900}}, 5, false},
      {"held long before and released just now", {{true, 1000}, {false, 3}}, 5, true},
      {"an old tap and a fresh one", {{true, 500}, {false, 499}, {true, 3}, {false, 2}}, 5, true},
      {"an old tap and a fresh press still held", {{true, 500}, {false, 499}, {true, 3}}, 5, true},
  };
  for (const Device& d : kDevices) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(d.name) + ": " + c.what);
      const std::int64_t now = KitTestInputMillis();
      for (const Event& e : c.events) d.press(e.down, now - e.ago);
      for (int i = 0; i < c.framesShown; i++) PresentFrame();
      PumpMessages();
      EXPECT_EQ(d.down(), c.counts);
      // Whatever the case left held is let go, and the next case starts clean.
      d.press(false);
      PumpMessages();
      PumpMessages();
      ASSERT_FALSE(d.down());
    }
  }
}

TEST_F(KitInput, WaitLooksForInputThroughout) {
  // A tap just before the five-second wait of a cleared stage is old when the wait ends.
  KitTestTapKey(kKeyZ);
  WaitMilliseconds(5000);
  EXPECT_EQ(IsKeyDown(kKeyZ), 0);
  // Held through it, Z is down.
  KitTestKey(kKeyZ, true);
  WaitMilliseconds(5000);
  EXPECT_EQ(IsKeyDown(kKeyZ), 1);
}

// A stage's loading screen shows one frame per timetable row and pumps nothing: what was tapped
// while it was up is old news at the stage's first frame, but a button held through it fires
// there, as a button held at a stage's start always does.
TEST(KitInputLoading, TapsDuringTheLoadingScreenAreOldNewsAtTheFirstFrame) {
  constexpr int kRows = 10;
  struct Case {
    const char* what;
    int atLoadingFrame;
    std::function<void()> input;
    bool fires, quits;
  };
  const Case cases[] = {
      {"a click and an Escape tap", 3,
       [] {
         KitTestClick(kMouseLeft);
         KitTestTapKey(kKeyEscape);
       },
       false, false},
      {"the button pressed and held", 3, [] { KitTestMouse(kMouseLeft, true); }, true, false},
      {"Escape pressed and held", 3, [] { KitTestKey(kKeyEscape, true); }, false, true},
      {"a click as the last loading frame shows", kRows, [] { KitTestClick(kMouseLeft); }, true, false},
  };
  TempDir dir;
  std::string story = "story\nheader\n";
  for (int i = 0; i < kRows; i++) story += "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n";
  dir.Write("DATA2/story.csv", story);
  dir.Write("MAP/test3.txt", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n");
  ScopedChdir cd(dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KitTestReset();
    KitTestUseHeadless();
    KitTestUseVirtualPacing();  // the loading frames take their time, as in a window
    ASSERT_EQ(StartLibrary(), 0);
    SelectDrawTarget(kBackBuffer);
    ResetGameState();
    gLife = 20;
    KitTestOnPresent([&](int presented) {
      if (presented == c.atLoadingFrame) c.input();
    });
    StartStage1();
    ASSERT_EQ(KitTestPresentedFrames(), kRows);
    const int outcome = PlayFrame();
    int shots = 0;
    for (const PlayerShot& shot : gShots) shots += shot.active;
    EXPECT_EQ(outcome, c.quits ? -1 : 0);
    EXPECT_EQ(shots, c.fires ? 1 : 0);
  }
  KitTestReset();
}

// The same in a real window with real X events: while the loading screen is up (one frame per
// timetable row, pumping nothing), the game is stopped, a click and an Escape tap are made, and the
// game goes on. They must neither fire nor quit at the stage's first frame. The last row spawns a
// target, which one shot destroys, right on the aiming point.
TEST(KitInputRealWindow, TapsDuringTheLoadingScreenAreOldNewsAtTheFirstFrame) {
  ASSERT_EQ(std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null"), 0)
      << "Xvfb and xdotool are needed (make deps-test)";
  constexpr std::uint32_t kLoadingBlue = 0x0000FF, kTargetGreen = 0x00FF00;
  constexpr int kAimX = 174, kAimY = 400;  // where the player stands at a stage's start
  // Fifteen seconds of loading frames at 60 a second, however fast the machine: time enough to
  // stop the game while they show.
  constexpr int kLoadingRows = 900;
  TempDir data;
  data.Write("DATA/load.png", PngBytes(32, 32, 0xFF000000u | kLoadingBlue));
  data.Write("DATA/teki001.png", PngBytes(32, 32, 0xFF000000u | kTargetGreen));
  data.Write("DATA/teki011.png", PngBytes(32, 32, 0xFF000000u | kTargetGreen));
  data.Write("MAP/test3.txt", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n");
  std::string story = "story\nheader\n";
  for (int i = 0; i < kLoadingRows; i++) story += "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n";
  story += "1,1,0," + std::to_string(kAimX) + "," + std::to_string(kAimY) + ",0,0,0,1,32,100000,0,0,0,0\n";
  data.Write("DATA2/story.csv", story);

  RealGame game(data.path());
  ASSERT_TRUE(game.Start()) << "no window from the game\n" << game.Report();
  game.MoveTo(kAimX, kAimY);
  // Polls until done, doing `act` (if any) every quarter of a second meanwhile.
  auto waitFor = [&](const std::function<bool()>& done, const std::function<void()>& act = nullptr) {
    const auto deadline = std::chrono::steady_clock::now() + kRealWindowPatience;
    auto next = std::chrono::steady_clock::now();
    while (!done() && !game.Exited() && std::chrono::steady_clock::now() < deadline) {
      if (act && std::chrono::steady_clock::now() >= next) {
        act();
        next = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  };
  // Z leaves the title once its prompt is up.
  bool loading = false;
  ASSERT_TRUE(waitFor([&] { return loading = game.Pixel(8, 8) == kLoadingBlue; },
                      [&] {
                        if (!loading) game.Xdo("key z");
                      }))
      << "no loading screen\n"
      << game.Report();

  // Stopped, the game reads nothing: the taps wait for it, as they would behind a loading frame.
  ASSERT_TRUE(game.Signal(SIGSTOP)) << game.Report();
  const bool stillLoading = game.Pixel(8, 8) == kLoadingBlue;
  game.Xdo("click 1");
  game.Xdo("key Escape");
  ASSERT_TRUE(game.Signal(SIGCONT)) << game.Report();
  ASSERT_TRUE(stillLoading) << "the loading screen was over before the game could be stopped\n" << game.Report();

  // The target stands at full size from its twentieth frame, unless a shot met it on its first.
  const bool targetUp = waitFor([&] { return game.Pixel(kAimX + 12, kAimY + 12) == kTargetGreen; });
  EXPECT_TRUE(targetUp) << "the target never stood: the old click fired or the old Escape quit\n" << game.Report();
  EXPECT_FALSE(game.Exited()) << game.Report();

  // A click now is news: the target goes.
  if (targetUp) {
    EXPECT_TRUE(waitFor([&] { return game.Pixel(kAimX + 12, kAimY + 12) != kTargetGreen; },
                        [&] { game.Xdo("click 1"); }))
        << "a fresh click did not shoot the target\n"
        << game.Report();
  }
  game.Xdo("key Escape");
  EXPECT_EQ(game.ExitStatus(kRealWindowPatience), 0) << game.Report();
}

TEST_F(KitInput, PadWithoutTheKeyboardFlagIgnoresZ) {
  KitTestKey(kKeyZ, true);
  PumpMessages();
  EXPECT_EQ(GetPadState(1), 0);
  EXPECT_EQ(GetPadState(kPadOneWithKeyboard), kPadButtonA);
  EXPECT_EQ(IsKeyDown(2), 0);
  EXPECT_EQ(IsKeyDown(-1), 0);
  EXPECT_EQ(IsKeyDown(100000), 0);
}

TEST_F(KitInput, CursorTakesEffectAtThePumpAlsoOutsideTheScreen) {
  KitTestSetCursor(120, 340);
  PumpMessages();
  KitTestSetCursor(-40, 900);
  int x = 0, y = 0;
  GetCursorPoint(&x, &y);
  EXPECT_EQ(x, 120);
  EXPECT_EQ(y, 340);
  PumpMessages();
  GetCursorPoint(&x, &y);
  EXPECT_EQ(x, -40);
  EXPECT_EQ(y, 900);
}

TEST_F(KitInput, ClosedWindowStaysClosedAndWaitIsNotShortened) {
  EXPECT_EQ(PumpMessages(), 0);
  KitTestCloseWindow();
  EXPECT_EQ(WaitMilliseconds(5000), 0);
  EXPECT_EQ(KitTestVirtualMillis(), 5000);
  EXPECT_EQ(PumpMessages(), -1);
  EXPECT_EQ(PumpMessages(), -1);
}

TEST_F(KitInput, WaitPumpsInput) {
  KitTestTapKey(kKeyZ);
  WaitMilliseconds(16);
  EXPECT_EQ(IsKeyDown(kKeyZ), 1);
  EXPECT_EQ(KitTestVirtualMillis(), 16);
}

TEST_F(KitInput, PresentKeepsTheBufferAndCallsTheHook) {
  std::vector<int> seen;
  KitTestOnPresent([&](int presented) { seen.push_back(presented); });
  DrawCircleAt(10, 10, 2, PackColor(9, 9, 9), 1);
  const auto hash = KitTestBackBufferHash();
  PresentFrame();
  PresentFrame();
  EXPECT_EQ(KitTestBackBufferHash(), hash);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(KitTestPresentedFrames(), 2);
  ClearTarget();
  for (int i = 0; i < kScreenWidth * kScreenHeight; i++) ASSERT_EQ(KitTestBackBuffer()[i], 0u);
  EXPECT_STREQ(KitTestVideoDriver(), "dummy");
}

TEST_F(KitInput, CallLogRecordsWhatWasDrawnAndStarted) {
  KitTestClearCalls();
  const int h = KitTestMakeImage(2, 2, 0xFFFFFFFFu);
  DrawImage(3, 4, h, 1);
  DrawImageRotated(50, 60, 1.5, 0.25, -1, 1, 0);
  DrawFormattedTextAt(32, 32, PackColor(255, 255, 255), "HI_Score\u3000%d ", 1200);
  StartSound(-1, kPlayLoop, 1);
  PresentFrame();
  const auto& calls = KitTestCalls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].op, KitOp::DrawImage);
  EXPECT_EQ(calls[0].handle, h);
  EXPECT_EQ(calls[0].x, 3);
  EXPECT_EQ(calls[0].y, 4);
  EXPECT_EQ(calls[1].op, KitOp::DrawImageRotated);
  EXPECT_EQ(calls[1].handle, -1);
  EXPECT_DOUBLE_EQ(calls[1].scale, 1.5);
  EXPECT_DOUBLE_EQ(calls[1].angle, 0.25);
  EXPECT_EQ(calls[2].op, KitOp::DrawText);
  EXPECT_EQ(calls[2].text, "HI_Score\u3000" "1200 ");
  EXPECT_EQ(calls[3].op, KitOp::StartSound);
  EXPECT_EQ(calls[3].type, kPlayLoop);
  EXPECT_EQ(calls[4].op, KitOp::Present);
}

TEST(KitStart, NoDisplayAndNoHeadlessModeFailsWithAMessage) {
  KitTestReset();
  std::string saved[3];
  const char* names[3] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  bool had[3];
  for (int i = 0; i < 3; i++) {
    const char* v = std::getenv(names[i]);
    had[i] = v != nullptr;
    if (v) saved[i] = v;
    unsetenv(names[i]);
  }
  testing::internal::CaptureStderr();
  const int started = StartLibrary();
  const std::string err = testing::internal::GetCapturedStderr();
  for (int i = 0; i < 3; i++)
    if (had[i]) setenv(names[i], saved[i].c_str(), 1);
  EXPECT_EQ(started, -1);
  EXPECT_NE(err.find("display"), std::string::npos) << err;
  KitTestReset();
}
