// Keyboard, mouse and joypad, latched from events: a press seen during a pump reads as down
// until the next pump, even if it was released again before the pump ended.
#include <SDL.h>

#include <cmath>
#include <vector>

#include "internal.h"

namespace kit {
namespace {

constexpr int kKeyCount = 256;

struct Latch {
  bool down[kKeyCount] = {};
  bool pressed[kKeyCount] = {};
  bool latched[kKeyCount] = {};
};

struct BitLatch {
  int down = 0, pressed = 0, latched = 0;
  void Set(int bits, bool isDown) {
    if (isDown) {
      down |= bits;
      pressed |= bits;
    } else {
      down &= ~bits;
    }
  }
};

Latch gKeys;
BitLatch gMouse;
BitLatch gPad;
int gCursorX = 0, gCursorY = 0;
bool gCursorScripted = false;  // tests place the cursor; the system pointer is then not read
SDL_GameController* gController = nullptr;
SDL_Joystick* gJoystick = nullptr;  // a joypad without a controller mapping

enum class Scripted { Cursor, Mouse, Key, Pad, Close };
struct ScriptedEvent {
  Scripted kind;
  int code;
  bool down;
  int x, y;
};
std::vector<ScriptedEvent> gQueue;

void SetKey(int code, bool down) {
  if (code <= 0 || code >= kKeyCount) return;
  gKeys.down[code] = down;
  if (down) gKeys.pressed[code] = true;
}

// SDL scancodes to the key numbers the game asks for (the classic PC set-1 scan codes).
int KeyCodeFromScancode(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return 2 + (sc - SDL_SCANCODE_1);
  switch (sc) {
    case SDL_SCANCODE_ESCAPE: return 1;
    case SDL_SCANCODE_0: return 11;
    case SDL_SCANCODE_MINUS: return 12;
    case SDL_SCANCODE_EQUALS: return 13;
    case SDL_SCANCODE_BACKSPACE: return 14;
    case SDL_SCANCODE_TAB: return 15;
    case SDL_SCANCODE_Q: return 16;
    case SDL_SCANCODE_W: return 17;
    case SDL_SCANCODE_E: return 18;
    case SDL_SCANCODE_R: return 19;
    case SDL_SCANCODE_T: return 20;
    case SDL_SCANCODE_Y: return 21;
    case SDL_SCANCODE_U: return 22;
    case SDL_SCANCODE_I: return 23;
    case SDL_SCANCODE_O: return 24;
    case SDL_SCANCODE_P: return 25;
    case SDL_SCANCODE_LEFTBRACKET: return 26;
    case SDL_SCANCODE_RIGHTBRACKET: return 27;
    case SDL_SCANCODE_RETURN: return 28;
    case SDL_SCANCODE_LCTRL: return 29;
    case SDL_SCANCODE_A: return 30;
    case SDL_SCANCODE_S: return 31;
    case SDL_SCANCODE_D: return 32;
    case SDL_SCANCODE_F: return 33;
    case SDL_SCANCODE_G: return 34;
    case SDL_SCANCODE_H: return 35;
    case SDL_SCANCODE_J: return 36;
    case SDL_SCANCODE_K: return 37;
    case SDL_SCANCODE_L: return 38;
    case SDL_SCANCODE_SEMICOLON: return 39;
    case SDL_SCANCODE_APOSTROPHE: return 40;
    case SDL_SCANCODE_GRAVE: return 41;
    case SDL_SCANCODE_LSHIFT: return 42;
    case SDL_SCANCODE_BACKSLASH: return 43;
    case SDL_SCANCODE_Z: return 44;
    case SDL_SCANCODE_X: return 45;
    case SDL_SCANCODE_C: return 46;
    case SDL_SCANCODE_V: return 47;
    case SDL_SCANCODE_B: return 48;
    case SDL_SCANCODE_N: return 49;
    case SDL_SCANCODE_M: return 50;
    case SDL_SCANCODE_COMMA: return 51;
    case SDL_SCANCODE_PERIOD: return 52;
    case SDL_SCANCODE_SLASH: return 53;
    case SDL_SCANCODE_RSHIFT: return 54;
    case SDL_SCANCODE_LALT: return 56;
    case SDL_SCANCODE_SPACE: return 57;
    case SDL_SCANCODE_UP: return 200;
    case SDL_SCANCODE_LEFT: return 203;
    case SDL_SCANCODE_RIGHT: return 205;
    case SDL_SCANCODE_DOWN: return 208;
    default: return 0;
  }
}

int MouseBit(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return kMouseLeft;
    case SDL_BUTTON_RIGHT: return kMouseRight;
    case SDL_BUTTON_MIDDLE: return kMouseMiddle;
    default: return 0;
  }
}

// Button n of joypad 1 is bit 0x10 << n; the first button is the one the game asks for.
int PadBit(int button) { return button >= 0 && button < 12 ? kPadButtonA << button : 0; }

void OpenDevice(int index) {
  if (gController || gJoystick) return;
  if (SDL_IsGameController(index))
    gController = SDL_GameControllerOpen(index);
  else
    gJoystick = SDL_JoystickOpen(index);
}

SDL_JoystickID OpenedId() {
  if (gController) return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gController));
  if (gJoystick) return SDL_JoystickInstanceID(gJoystick);
  return -1;
}

void CloseDevice() {
  if (gController) SDL_GameControllerClose(gController);
  if (gJoystick) SDL_JoystickClose(gJoystick);
  gController = nullptr;
  gJoystick = nullptr;
  gPad.down = 0;
}

}  // namespace

void OpenControllers() {
  for (int i = 0; i < SDL_NumJoysticks() && !gController && !gJoystick; i++) OpenDevice(i);
}

void CloseControllers() { CloseDevice(); }

void ScreenFromWindow(int windowX, int windowY, int* screenX, int* screenY) {
  int w = kScreenWidth, h = kScreenHeight;
  if (gRuntime.window) SDL_GetWindowSize(gRuntime.window, &w, &h);
  const Letterbox box = FitScreen(w, h);
  *screenX = static_cast<int>(std::floor((windowX - box.x) * static_cast<double>(kScreenWidth) / box.w));
  *screenY = static_cast<int>(std::floor((windowY - box.y) * static_cast<double>(kScreenHeight) / box.h));
}

void BeginPump() {
  for (int i = 0; i < kKeyCount; i++) gKeys.pressed[i] = false;
  gMouse.pressed = 0;
  gPad.pressed = 0;
}

void ApplyQueuedInput() {
  for (const ScriptedEvent& e : gQueue) {
    switch (e.kind) {
      case Scripted::Cursor:
        gCursorX = e.x;
        gCursorY = e.y;
        gCursorScripted = true;
        break;
      case Scripted::Mouse:
        gMouse.Set(e.code, e.down);
        break;
      case Scripted::Key:
        SetKey(e.code, e.down);
        break;
      case Scripted::Pad:
        gPad.Set(e.code, e.down);
        break;
      case Scripted::Close:
        gRuntime.closed = true;
        break;
    }
  }
  gQueue.clear();
}

void HandleSdlInputEvent(const void* event) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(event);
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!e.key.repeat) SetKey(KeyCodeFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      gMouse.Set(MouseBit(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (gController && e.cbutton.which == OpenedId())
        gPad.Set(PadBit(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      if (gJoystick && e.jbutton.which == OpenedId())
        gPad.Set(PadBit(e.jbutton.button), e.type == SDL_JOYBUTTONDOWN);
      break;
    case SDL_JOYDEVICEADDED:
      OpenDevice(e.jdevice.which);
      break;
    case SDL_JOYDEVICEREMOVED:
      if (e.jdevice.which == OpenedId()) CloseDevice();
      break;
    default:
      break;
  }
}

void EndPump() {
  for (int i = 0; i < kKeyCount; i++) gKeys.latched[i] = gKeys.down[i] || gKeys.pressed[i];
  gMouse.latched = gMouse.down | gMouse.pressed;
  gPad.latched = gPad.down | gPad.pressed;
  if (gRuntime.window && !gCursorScripted) {
    // The system pointer, so that the position is known outside the window too.
    int x = 0, y = 0;
    if (QueryPointerX11(&x, &y)) {
      ScreenFromWindow(x, y, &gCursorX, &gCursorY);
    } else if (SDL_GetMouseFocus() == gRuntime.window) {
      SDL_GetMouseState(&x, &y);
      ScreenFromWindow(x, y, &gCursorX, &gCursorY);
    } else {
      int windowX = 0, windowY = 0;
      SDL_GetGlobalMouseState(&x, &y);
      SDL_GetWindowPosition(gRuntime.window, &windowX, &windowY);
      ScreenFromWindow(x - windowX, y - windowY, &gCursorX, &gCursorY);
    }
  }
}

void ResetInput() {
  gKeys = Latch{};
  gMouse = BitLatch{};
  gPad = BitLatch{};
  gCursorX = gCursorY = 0;
  gCursorScripted = false;
  gQueue.clear();
}

}  // namespace kit

using namespace kit;

int IsKeyDown(int code) { return code > 0 && code < kKeyCount && gKeys.latched[code] ? 1 : 0; }

// 0x1000 adds the keyboard to the pad: Z stands for the first button.
int GetPadState(int pad) {
  int bits = 0;
  if ((pad & 0xFFF) == 1) bits |= gPad.latched;
  if (pad & 0x1000) {
    if (gKeys.latched[kKeyZ]) bits |= kPadButtonA;
  }
  return bits;
}

int GetCursorPoint(int* x, int* y) {
  if (x) *x = gCursorX;
  if (y) *y = gCursorY;
  return 0;
}

int GetMouseButtons() { return gMouse.latched; }

void KitTestSetCursor(int x, int y) { gQueue.push_back({Scripted::Cursor, 0, false, x, y}); }
void KitTestMouse(int buttons, bool down) { gQueue.push_back({Scripted::Mouse, buttons, down, 0, 0}); }
void KitTestClick(int buttons) {
  KitTestMouse(buttons, true);
  KitTestMouse(buttons, false);
}
void KitTestKey(int code, bool down) { gQueue.push_back({Scripted::Key, code, down, 0, 0}); }
void KitTestTapKey(int code) {
  KitTestKey(code, true);
  KitTestKey(code, false);
}
void KitTestPadButton(int bits, bool down) { gQueue.push_back({Scripted::Pad, bits, down, 0, 0}); }
void KitTestCloseWindow() { gQueue.push_back({Scripted::Close, 0, false, 0, 0}); }
