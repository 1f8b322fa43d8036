// Keyboard, mouse and joypad, latched from events: a press seen during a pump reads as down
// until the next pump, even if it was released again before the pump ended, however long the
// game's frames took. But a press made while the game loaded (a stage's start: its loading screen,
// pictures, sounds and files, when it reads no input) is stale by the time it can be read and
// does not count; a key or button still held always does.
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "internal.h"

namespace kit {
namespace {

constexpr int kKeyCount = 256;
constexpr int kMouseButtonCount = 3;
constexpr int kPadButtonCount = 12;

// Events are applied at the pump (or during a wait, which pumps throughout); a load that ended
// after an event was taken in lies between it and the game.
bool Stale(Arrival at) { return at.loadsEnded != gRuntime.loadsEnded; }

struct Control {
  bool down = false;     // as the events so far leave it
  bool pressed = false;  // pressed since the pump began, and not while the game loaded
  bool latched = false;  // what the game reads until the next pump

  void Set(bool isDown, Arrival at) {
    if (isDown && !Stale(at)) pressed = true;
    down = isDown;
  }
  void Latch() { latched = down || pressed; }
};

Control gKeys[kKeyCount];
Control gMouse[kMouseButtonCount];  // left, right, middle: the bits 1, 2 and 4
Control gPad[kPadButtonCount];      // button n is the bit 0x10 << n
int gCursorX = 0, gCursorY = 0;
bool gCursorScripted = false;  // tests place the cursor; the system pointer is then not read
SDL_GameController* gController = nullptr;
SDL_Joystick* gJoystick = nullptr;  // a joypad without a controller mapping

enum class Scripted { Cursor, Mouse, Key, Pad, Close, Focus, Minimize };
struct ScriptedEvent {
  Scripted kind;
  int code;
  bool down;
  int x, y;
  Arrival at;
};
std::vector<ScriptedEvent> gQueue;

void SetKey(int code, bool down, Arrival at) {
  if (code <= 0 || code >= kKeyCount) return;
  gKeys[code].Set(down, at);
}

// Each bit of `bits` names one control of `controls`, bit n the control n.
template <int N>
void SetBits(Control (&controls)[N], int bits, bool down, Arrival at) {
  for (int i = 0; i < N; i++)
    if (bits & (1 << i)) controls[i].Set(down, at);
}

template <int N>
int LatchedBits(const Control (&controls)[N]) {
  int bits = 0;
  for (int i = 0; i < N; i++)
    if (controls[i].latched) bits |= 1 << i;
  return bits;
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
int PadBit(int button) { return button >= 0 && button < kPadButtonCount ? 1 << button : 0; }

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
  for (Control& button : gPad) button.down = false;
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
  for (Control& key : gKeys) key.pressed = false;
  for (Control& button : gMouse) button.pressed = false;
  for (Control& button : gPad) button.pressed = false;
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
        SetBits(gMouse, e.code, e.down, e.at);
        break;
      case Scripted::Key:
        SetKey(e.code, e.down, e.at);
        break;
      case Scripted::Pad:
        SetBits(gPad, e.code / kPadButtonA, e.down, e.at);
        break;
      case Scripted::Close:
        gRuntime.closed = true;
        break;
      case Scripted::Focus:
        gRuntime.focusLost = !e.down;
        break;
      case Scripted::Minimize:
        gRuntime.minimized = e.down;
        break;
    }
  }
  gQueue.clear();
}

bool HasQueuedInput() { return !gQueue.empty(); }

void HandleSdlInputEvent(const void* event, Arrival at) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(event);
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!e.key.repeat) SetKey(KeyCodeFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN, at);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      SetBits(gMouse, MouseBit(e.button.button), e.type == SDL_MOUSEBUTTONDOWN, at);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (gController && e.cbutton.which == OpenedId())
        SetBits(gPad, PadBit(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN, at);
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      if (gJoystick && e.jbutton.which == OpenedId())
        SetBits(gPad, PadBit(e.jbutton.button), e.type == SDL_JOYBUTTONDOWN, at);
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
  for (Control& key : gKeys) key.Latch();
  for (Control& button : gMouse) button.Latch();
  for (Control& button : gPad) button.Latch();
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
  for (Control& key : gKeys) key = Control{};
  for (Control& button : gMouse) button = Control{};
  for (Control& button : gPad) button = Control{};
  gCursorX = gCursorY = 0;
  gCursorScripted = false;
  gQueue.clear();
}

}  // namespace kit

using namespace kit;

int IsKeyDown(int code) { return code > 0 && code < kKeyCount && gKeys[code].latched ? 1 : 0; }

// 0x1000 adds the keyboard to the pad: Z stands for the first button.
int GetPadState(int pad) {
  int bits = 0;
  if ((pad & 0xFFF) == 1) bits |= LatchedBits(gPad) * kPadButtonA;
  if (pad & 0x1000) {
    if (gKeys[kKeyZ].latched) bits |= kPadButtonA;
  }
  return bits;
}

int GetCursorPoint(int* x, int* y) {
  if (x) *x = gCursorX;
  if (y) *y = gCursorY;
  return 0;
}

int GetMouseButtons() { return LatchedBits(gMouse); }

namespace {
// A scripted event comes now, as a device's would: after the loads that have ended so far.
void Script(Scripted kind, int code, bool down) {
  gQueue.push_back({kind, code, down, 0, 0, {gRuntime.loadsEnded}});
}
}  // namespace

void KitTestSetCursor(int x, int y) { gQueue.push_back({Scripted::Cursor, 0, false, x, y, {}}); }
void KitTestMouse(int buttons, bool down) { Script(Scripted::Mouse, buttons, down); }
void KitTestClick(int buttons) {
  KitTestMouse(buttons, true);
  KitTestMouse(buttons, false);
}
void KitTestKey(int code, bool down) { Script(Scripted::Key, code, down); }
void KitTestTapKey(int code) {
  KitTestKey(code, true);
  KitTestKey(code, false);
}
void KitTestPadButton(int bits, bool down) { Script(Scripted::Pad, bits, down); }
void KitTestCloseWindow() { gQueue.push_back({Scripted::Close, 0, false, 0, 0, {}}); }
void KitTestFocus(bool focused) { gQueue.push_back({Scripted::Focus, 0, focused, 0, 0, {}}); }
void KitTestMinimize(bool minimized) { gQueue.push_back({Scripted::Minimize, 0, minimized, 0, 0, {}}); }
