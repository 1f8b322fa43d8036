// The kit's face for tests only: headless start, scripted input, back-buffer read-back,
// a log of kit calls and virtual time. The game never includes this header.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Call before StartLibrary: no window (SDL's dummy video driver), the dummy audio driver unless
// SDL_AUDIODRIVER is already set, frames not paced, WaitMilliseconds advancing a virtual clock.
void KitTestUseHeadless();

// Ends the kit if it runs and forgets every test setting: hooks, queued input, log, clock.
void KitTestReset();

// Call before StartLibrary, with KitTestUseHeadless: frames are paced as in a window, but against
// the virtual clock, so pacing runs the window's code without taking any real time. The call log
// then also records each frame shown (KitOp::Show) and each wait for the next frame's slot
// (KitOp::SlotWait), with the virtual clock's microseconds.
void KitTestUseVirtualPacing();
// The game's own work between two kit calls, on the virtual clock.
void KitTestAdvanceClock(std::int64_t micros);
std::int64_t KitTestVirtualMicros();

// Scripted input. Like real device events, these come at the moment of the call, are queued and
// take effect at the next PumpMessages (or the pumping inside WaitMilliseconds); a press and
// release queued between two pumps reads as down for one frame, unless a load ended in between
// (see KitTestOnLoad): a tap made while the game loads never reaches it. Unit tests that call no
// screen loop call PumpMessages() themselves after scripting.
void KitTestSetCursor(int x, int y);  // screen pixels; may lie outside the screen
void KitTestMouse(int buttons, bool down);
void KitTestClick(int buttons);  // press and release
void KitTestKey(int code, bool down);
void KitTestTapKey(int code);  // press and release
// Buttons of joypad 1 (0x10 the first).
void KitTestPadButton(int bits, bool down);
void KitTestCloseWindow();
// The window losing or regaining the focus, or minimized and restored: while it is inactive,
// PumpMessages waits and every sound pauses. Headless, each turn of that wait calls the hook,
// then takes in what was scripted meanwhile; with nothing scripted the wait ends at once.
void KitTestFocus(bool focused);
void KitTestMinimize(bool minimized);
void KitTestOnInactiveWait(std::function<void()> hook);

// Called inside every load (a picture, a sheet of cells, a sound, a file opened for reading),
// after it began and before it ends, with the path as the game gave it: a test can move the
// virtual clock there, as a slow decode would, and script input that comes during the load.
void KitTestOnLoad(std::function<void(const char* path)> hook);

// Called after every presented frame with the number of frames presented since StartLibrary.
void KitTestOnPresent(std::function<void(int presented)> hook);

// Back buffer: 800 x 512 pixels, 0x00RRGGBB, row by row.
const std::uint32_t* KitTestBackBuffer();
std::uint32_t KitTestPixel(int x, int y);
std::uint64_t KitTestBackBufferHash();

int KitTestPresentedFrames();
std::int64_t KitTestVirtualMillis();  // the virtual clock, moved by waits, paced frames and the test
int KitTestLiveHandles();  // images and sounds currently loaded
const char* KitTestVideoDriver();

// A sound's play buffers, for tests of overlapping plays: the mixer channel of each (-1 without
// an audio device) and the StartSound call that last used it (counted from 1 since StartLibrary;
// 0 for never).
struct KitSoundBuffer {
  int channel;
  int startedBy;
};
std::vector<KitSoundBuffer> KitTestSoundBuffers(int handle);

// A solid image made in memory (argb with alpha 255 opaque), for tests that need a handle.
int KitTestMakeImage(int width, int height, std::uint32_t argb);

// The call log, off until switched on.
enum class KitOp {
  Clear, Present, Pump, Wait,
  LoadImage, LoadCells, ReleaseImage, LoadSound, ReleaseSound,
  DrawImage, DrawImageRotated, DrawSegment, DrawCircle, DrawText,
  StartSound, StopSound,
  // Paced frames only. With the virtual clock, its µs: for Show in x, when the frame was shown;
  // for SlotWait in x and y, when the wait for the next frame's slot began and ended.
  Show, SlotWait,
};

struct KitCall {
  KitOp op;
  int handle = 0;   // image or sound handle (the result, for loads)
  int x = 0, y = 0;  // position; centre for rotated images and circles; ms for Wait
  int x2 = 0, y2 = 0;  // segment end; radius in x2 for circles
  double scale = 0.0, angle = 0.0;
  std::uint32_t color = 0;
  int type = 0;  // StartSound type; transparency flag for images; fill flag for circles
  std::string text;  // drawn text (formatted), or the path of a load
};

void KitTestLogCalls(bool on);
const std::vector<KitCall>& KitTestCalls();
void KitTestClearCalls();
