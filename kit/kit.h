// The platform kit: window, frame pacing, drawing, text, sound, input and files.
// The game sees only this header. Handles are small ints; -1 is a failed load.
#pragma once

#include <cstdint>
#include <cstdio>

using KitColor = std::uint32_t;

// Key codes for IsKeyDown.
constexpr int kKeyEscape = 1;
constexpr int kKeyZ = 44;

// GetPadState: pad 1 together with the keyboard, and the bit of its first button (also the Z key).
constexpr int kPadOneWithKeyboard = 0x1001;
constexpr int kPadButtonA = 0x10;

// GetMouseButtons bits.
constexpr int kMouseLeft = 1;
constexpr int kMouseRight = 2;
constexpr int kMouseMiddle = 4;

// SelectDrawTarget: the hidden back buffer.
constexpr int kBackBuffer = -2;

// StartSound play types.
constexpr int kPlayOnce = 1;
constexpr int kPlayLoop = 3;

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 512;

// Window and frame. Before StartLibrary the first four only record their values.
int EnableLogFile(int enabled);
int SetWindowTitle(const char* title);
int ChangeWindowMode(int windowed);
int SetScreenMode(int width, int height, int colorBits, int refreshRate);
int StartLibrary();  // 0, or -1 with a line on stderr
int EndLibrary();    // closes the window and releases every handle
int PumpMessages();  // 0, or -1 once the window was closed
int SelectDrawTarget(int target);
int ClearTarget();
int PresentFrame();  // shows the back buffer (kept as it is) and paces to 60 frames per second
int WaitMilliseconds(int ms);

// Images and shapes. Black pixels are transparent; PNG alpha is blended.
int LoadImageFile(const char* path, int flags);
int LoadImageCells(const char* path, int total, int across, int down, int cellWidth, int cellHeight,
                   int* handles, int flags);
int DrawImage(int x, int y, int handle, int transparent);
int DrawImageRotated(int x, int y, double scale, double angle, int handle, int transparent, int mirror);
int DrawSegment(int x1, int y1, int x2, int y2, KitColor color, int thickness);
int DrawCircleAt(int cx, int cy, int radius, KitColor color, int fill);
KitColor PackColor(int r, int g, int b);
int ReleaseImage(int handle);  // -1 and 0 do nothing

// Text: UTF-8, 16-pixel fixed-pitch Gothic, (x, y) the top-left corner of the line.
int DrawTextAt(int x, int y, const char* text, KitColor color, KitColor edgeColor);
int DrawFormattedTextAt(int x, int y, KitColor color, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Sound: WAV and MP3, each with up to `buffers` overlapping plays.
int LoadSound(const char* path, int buffers, int unused = -1);
int StartSound(int handle, int type, int fromStart);
int StopSound(int handle);
int IsSoundPlaying(int handle);  // 1 playing, 0 not, -1 invalid handle
int ReleaseSound(int handle);    // -1 and 0 do nothing

// Input, latched from events so that a press shorter than a frame still counts once.
int IsKeyDown(int code);
int GetPadState(int pad);
int GetCursorPoint(int* x, int* y);  // in 800 x 512 screen pixels, also outside the window
int GetMouseButtons();

// Files and messages. Paths may separate folders with '\'.
// Only regular files open: a folder, a FIFO or a device is a file that cannot be opened (and
// opening one never waits). After a failed open LastFileError() says why in a few words.
int OpenReadFile(const char* path, int flags);  // non-zero handle, or 0
int ReadFileByte(int handle);                   // 0..255, then -1 at the end and after
int CloseReadFile(int handle);
int PrintToScreenLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// fopen for reading under the same rule (the path is used as it stands); nullptr on failure.
std::FILE* OpenRegularFile(const char* path, const char* mode);
const char* LastFileError();
