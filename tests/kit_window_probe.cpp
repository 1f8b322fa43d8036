// A small program on the kit for the real-window tests: opens the window as the game does, then
// reports on stdout what the kit reads (cursor, key and button presses) until Escape, the window
// closing, or a quarter of an hour of frames (the test ends it long before). With a sound file as
// its argument, it loops that sound from the start. At the end it says in how many frames the
// kit showed the frame before it waited for the next one's slot.
#include <climits>
#include <cstdio>

#include "kit.h"
#include "testing.h"

namespace {

bool ShownBeforeTheWait() {
  const auto& calls = KitTestCalls();
  const size_t n = calls.size();
  return n >= 3 && calls[n - 3].op == KitOp::Present && calls[n - 2].op == KitOp::Show &&
         calls[n - 1].op == KitOp::SlotWait;
}

}  // namespace

int main(int argc, char** argv) {
  EnableLogFile(0);
  SetWindowTitle("Velkorand");
  ChangeWindowMode(1);
  SetScreenMode(800, 512, 16, 60);
  if (StartLibrary() != 0) return 2;
  SelectDrawTarget(kBackBuffer);
  std::printf("started %s\n", KitTestVideoDriver());
  if (argc > 1) {
    const int sound = LoadSound(argv[1], 1);
    StartSound(sound, kPlayLoop, 1);
    std::printf("sound %s\n", sound > 0 ? "looping" : "failed");
  }
  std::fflush(stdout);
  KitTestLogCalls(true);

  int lastX = INT_MIN, lastY = INT_MIN, lastButtons = 0, lastZ = 0, lastPad = 0, frames = 0, shownFirst = 0;
  for (; frames < 15 * 60 * 60; frames++) {
    if (PumpMessages() != 0) {
      std::printf("closed\n");
      break;
    }
    if (IsKeyDown(kKeyEscape)) {
      std::printf("escape\n");
      break;
    }
    int x = 0, y = 0;
    GetCursorPoint(&x, &y);
    if (x != lastX || y != lastY) std::printf("cursor %d %d\n", x, y);
    const int buttons = GetMouseButtons(), z = IsKeyDown(kKeyZ), pad = GetPadState(kPadOneWithKeyboard) & kPadButtonA;
    if (buttons & ~lastButtons) std::printf("buttons %d at %d %d\n", buttons & ~lastButtons, x, y);
    if (z && !lastZ) std::printf("key Z at %d %d\n", x, y);
    if (pad && !lastPad) std::printf("pad A\n");
    std::fflush(stdout);
    lastX = x;
    lastY = y;
    lastButtons = buttons;
    lastZ = z;
    lastPad = pad;

    ClearTarget();
    DrawTextAt(340, 434, "Velkorand", PackColor(255, 255, 255), 0);
    DrawCircleAt(x, y, 6, PackColor(255, 200, 0), 1);
    DrawSegment(64, 450, x, y, PackColor(255, 255, 255), 1);
    PresentFrame();
    if (ShownBeforeTheWait()) shownFirst++;
    KitTestClearCalls();
  }
  std::printf("frames %d\n", frames);
  std::printf("shown before the wait in %d of %d frames\n", shownFirst, frames);
  EndLibrary();
  return 0;
}
