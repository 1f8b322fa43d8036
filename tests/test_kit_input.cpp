// Input latching, the closed window, virtual time and the frame counters.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "support.h"

using KitInput = GameTest;

namespace {

struct Device {
  const char* name;
  std::function<void(bool)> press;  // queue a press (true) or a release (false)
  std::function<bool()> down;      // what the game reads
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
