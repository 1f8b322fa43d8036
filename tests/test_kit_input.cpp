// Input latching and stale taps, the closed window, virtual time and the frame counters.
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
  std::function<void(bool)> press;  // a press (true) or a release (false), now
  std::function<bool()> down;       // what the game reads
};

const Device kDevices[] = {
    {"Z key", [](bool d) { KitTestKey(kKeyZ, d); }, [] { return IsKeyDown(kKeyZ) == 1; }},
    {"Escape", [](bool d) { KitTestKey(kKeyEscape, d); }, [] { return IsKeyDown(kKeyEscape) == 1; }},
    {"Z on the pad", [](bool d) { KitTestKey(kKeyZ, d); },
     [] { return (GetPadState(kPadOneWithKeyboard) & kPadButtonA) != 0; }},
    {"pad button", [](bool d) { KitTestPadButton(kPadButtonA, d); },
     [] { return (GetPadState(kPadOneWithKeyboard) & kPadButtonA) != 0; }},
    {"left button", [](bool d) { KitTestMouse(kMouseLeft, d); }, [] { return GetMouseButtons() == kMouseLeft; }},
    {"right button", [](bool d) { KitTestMouse(kMouseRight, d); }, [] { return GetMouseButtons() == kMouseRight; }},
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

// What the game does between two pumps, and whether a control used meanwhile reads as down at
// the next pump. Steps: T a tap (press and release), D a press, U a release, F a frame shown
// (a play frame, or a damage flash in the middle of one), [..] a picture's load with the steps
// inside it coming while it decodes, {..} a file opened for reading and closed again, with the
// steps inside coming while it is open (the timetable behind the loading screen).
TEST_F(KitInput, TapsCountUnlessALoadEndedBeforeTheGameCouldReadThem) {
  TempDir dir;
  dir.Write("picture.png", PngBytes(2, 2, 0xFF808080u));
  dir.Write("table.csv", "rows\n");
  const std::string picture = dir.path() + "/picture.png", table = dir.path() + "/table.csv";
  struct Case {
    const char* what;
    const char* steps;
    bool counts;
  };
  const Case cases[] = {
      {"a tap between two pumps", "T", true},
      {"a tap, then the frame shown", "TF", true},
      {"a tap just after the pump of a frame with two damage flashes", "TFFF", true},
      {"a tap after the first of four damage flashes", "FTFFFF", true},
      {"a tap during a load", "[T]", false},
      {"a tap during a load, then a loading frame", "[T]F", false},
      {"a tap before a load: the game reads input only after it", "T[]", false},
      {"a tap during a loading frame", "{FTF}[]", false},
      {"a tap while the timetable is read, the last load of all", "{T}", false},
      {"a tap after the last load", "[][]T", true},
      {"a tap during a load and a fresh one after it", "[T]T", true},
      {"held from before a load", "D[]", true},
      {"pressed during a load and still held", "[D]", true},
      {"pressed during a load and let go after it", "[D]U", false},
      {"pressed before a load and let go during it", "D[U]", false},
  };
  for (const Device& d : kDevices) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(d.name) + ": " + c.what + " (" + c.steps + ")");
      const auto act = [&](char step) {
        if (step == 'T' || step == 'D') d.press(true);
        if (step == 'T' || step == 'U') d.press(false);
        if (step == 'F') PresentFrame();
      };
      const std::string steps = c.steps;
      std::string inLoad;
      KitTestOnLoad([&](const char*) {
        for (char step : inLoad) act(step);
      });
      for (size_t i = 0; i < steps.size(); i++) {
        if (steps[i] == '[') {
          const size_t end = steps.find(']', i);
          inLoad = steps.substr(i + 1, end - i - 1);
          ASSERT_GT(LoadImageFile(picture.c_str(), 0), 0);
          i = end;
        } else if (steps[i] == '{') {
          const size_t end = steps.find('}', i);
          inLoad.clear();
          const int file = OpenReadFile(table.c_str(), 0);
          ASSERT_NE(file, 0);
          for (char step : steps.substr(i + 1, end - i - 1)) act(step);
          CloseReadFile(file);
          i = end;
        } else {
          act(steps[i]);
        }
      }
      KitTestOnLoad(nullptr);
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
  // The five-second wait of a cleared stage pumps as it goes: a tap made since the last pump reads
  // as down when it ends, and is over at the next pump.
  KitTestTapKey(kKeyZ);
  WaitMilliseconds(5000);
  EXPECT_EQ(IsKeyDown(kKeyZ), 1);
  PumpMessages();
  EXPECT_EQ(IsKeyDown(kKeyZ), 0);
  // Held through it, Z is down.
  KitTestKey(kKeyZ, true);
  WaitMilliseconds(5000);
  EXPECT_EQ(IsKeyDown(kKeyZ), 1);
}

namespace {

// In the game's data folder, with frames paced on the virtual clock as a window paces them, and
// life full.
class KitInputStage : public DataTest {
 protected:
  KitInputStage() { pacedLikeAWindow = true; }
  void SetUp() override {
    DataTest::SetUp();
    gLife = 20;
  }

  static int ShotsFired() {
    int fired = 0;
    for (const KitCall& call : KitTestCalls()) fired += call.op == KitOp::StartSound && call.handle == gShotSound;
    return fired;
  }
};

}  // namespace

// A stage's start loads its loading pictures, reads its timetable (one loading frame per row),
// loads its pictures and sounds and opens its map, pumping nothing; the sounds take tens of
// milliseconds to decode. Whatever is tapped during any of it must not reach the stage's first
// frame; a button or key held through it does, as a button held at a stage's start always does.
TEST_F(KitInputStage, TapsDuringAnyLoadOfTheStageNeverReachItsFirstFrame) {
  struct Input {
    const char* what;
    std::function<void()> make;
    bool fires, quits;
  };
  const Input tap{"a click and an Escape tap",
                  [] {
                    KitTestClick(kMouseLeft);
                    KitTestTapKey(kKeyEscape);
                  },
                  false, false};
  const Input heldButton{"the button pressed and held", [] { KitTestMouse(kMouseLeft, true); }, true, false};
  const Input heldEscape{"Escape pressed and held", [] { KitTestKey(kKeyEscape, true); }, false, true};
  struct Case {
    const char* during;  // a load's path as the game gives it, or kLoadingFrame
    const Input& input;
  };
  static const char* const kLoadingFrame = "the third loading frame";
  const Case cases[] = {
      {"DATA\\load.png", tap},        {"DATA2/story.csv", tap},    {kLoadingFrame, tap},
      {"DATA\\TOP10.png", tap},       {"DATA\\BOM.BMP", tap},      {"MUSIC\\start.mp3", tap},
      {"MUSIC\\normal.mp3", tap},     {"MUSIC\\item.wav", tap},    {"./MAP/maptip3.png", tap},
      {"MAP/test3.txt", tap},         {kLoadingFrame, heldButton}, {"MUSIC\\item.wav", heldButton},
      {kLoadingFrame, heldEscape},    {"MUSIC\\item.wav", heldEscape},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input.what) + " during " + c.during);
    StartKit();
    gLife = 20;
    // Every load takes its time on the virtual clock, the sounds as long as in the player's build.
    KitTestOnLoad([&](const char* path) {
      const std::string p = path;
      const bool sound = p.find(".mp3") != std::string::npos || p.find(".wav") != std::string::npos;
      KitTestAdvanceClock(sound ? 40000 : 2000);
      if (p == c.during) c.input.make();
      KitTestAdvanceClock(sound ? 40000 : 2000);
    });
    KitTestOnPresent([&](int presented) {
      if (presented == 3 && c.during == kLoadingFrame) c.input.make();
    });
    StartStage1();
    ASSERT_GT(KitTestPresentedFrames(), 3);
    KitTestOnLoad(nullptr);
    KitTestOnPresent(nullptr);
    KitTestClearCalls();
    const int outcome = PlayFrame();
    EXPECT_EQ(outcome, c.input.quits ? -1 : 0);
    EXPECT_EQ(ShotsFired(), c.input.fires ? 1 : 0);
  }
}

// A bullet that lives out its time presents a damage flash of its own in the middle of the play
// frame, without a pump, so a frame in which several run out shows several frames. A click made
// after any of them is read by the next frame's pump and fires, however many came.
TEST_F(KitInputStage, AClickAfterAnyDamageFlashFiresAtTheNextFrame) {
  StartStage1();
  PlayFrame();
  PlayFrame();
  for (int flashes = 1; flashes <= 4; flashes++) {
    // The click comes after the flash numbered `after`; after the last one is the frame's own.
    for (int after = 1; after <= flashes + 1; after++) {
      SCOPED_TRACE(testing::Message() << "a click after frame " << after << " of " << flashes + 1 << " shown ("
                                      << flashes << " damage flashes)");
      gLife = 20;
      for (int i = 0; i < flashes; i++) {
        EnemyBullet* free = nullptr;
        for (EnemyBullet& b : gBullets)
          if (!b.active && !free) free = &b;
        ASSERT_NE(free, nullptr);
        *free = EnemyBullet{256, 256, 0, 0, 99, 1};
      }
      int shown = 0;
      KitTestOnPresent([&](int) {
        if (++shown == after) KitTestClick(kMouseLeft);
      });
      ASSERT_EQ(PlayFrame(), 0);
      KitTestOnPresent(nullptr);
      ASSERT_EQ(shown, flashes + 1);
      KitTestClearCalls();
      ASSERT_EQ(PlayFrame(), 0);
      EXPECT_EQ(ShotsFired(), 1);
      PlayFrame();  // the button is seen up again
    }
  }
}

// The same in a real window with real X events, twice: while the loading screen is up (one frame
// per timetable row, pumping nothing), the test stops the game, makes a click and an Escape tap,
// and lets the game go on; then the game stops itself as it opens the stage's last sound (a
// preloaded library does that), in the middle of its load, and the test does the same. None of it
// may fire or quit at the stage's first frame. The last row spawns a target, which one shot
// destroys, right on the aiming point.
TEST(KitInputRealWindow, TapsDuringTheLoadingScreenAndTheLastSoundNeverReachTheStage) {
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
  data.Write("MUSIC/item.wav", WavBytes(500));

  RealGame game(data.path(), STOP_AT_OPEN_LIBRARY, "VELKORAND_STOP_AT_OPEN=MUSIC/item.wav");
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

  // Stopped in the middle of the last sound's load. The taps are given time to reach the game's
  // connection before it goes on, as they would during a long decode.
  ASSERT_TRUE(waitFor([&] { return game.Stopped(); })) << "the game never stopped at its last sound\n"
                                                       << game.Report();
  game.Xdo("click 1");
  game.Xdo("key Escape");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(game.Signal(SIGCONT)) << game.Report();

  // The target stands at full size from its twentieth frame, unless a shot met it on its first.
  const bool targetUp = waitFor([&] { return game.Pixel(kAimX + 12, kAimY + 12) == kTargetGreen; });
  EXPECT_TRUE(targetUp) << "the target never stood: a stale click fired or a stale Escape quit\n" << game.Report();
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
