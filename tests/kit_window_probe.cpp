// A small program on the kit for the real-window test: opens the window as the game does, then
// reports on stdout what the kit reads (cursor, key and button presses) until Escape, the window
// closing, or a quarter of an hour of frames (the test ends it long before).
#include <climits>
#include <cstdio>

#include "kit.h"
#include "testing.h"

int main() {
  EnableLogFile(0);
  SetWindowTitle("Velkorand");
  ChangeWindowMode(1);
  SetScreenMode(800, 512, 16, 60);
  if (StartLibrary() != 0) return 2;
  SelectDrawTarget(kBackBuffer);
  std::printf("started %s\n", KitTestVideoDriver());
  std::fflush(stdout);

  int lastX = INT_MIN, lastY = INT_MIN, lastButtons = 0, lastZ = 0, lastPad = 0, frames = 0;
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
  }
  std::printf("frames %d\n", frames);
  EndLibrary();
  return 0;
}
