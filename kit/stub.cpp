// Placeholder kit: every operation does nothing. Replaced unit by unit.
#include "kit.h"
#include "testing.h"

// Every stub that reports a status answers 0 and leaves the screen, sound, input and files
// untouched.
int EnableLogFile(int) { return 0; }
int SetWindowTitle(const char*) { return 0; }
int ChangeWindowMode(int) { return 0; }
int SetScreenMode(int, int, int, int) { return 0; }
int StartLibrary() { return 0; }
int EndLibrary() { return 0; }
int PumpMessages() { return 0; }
int SelectDrawTarget(int) { return 0; }
int ClearTarget() { return 0; }
int PresentFrame() { return 0; }
int WaitMilliseconds(int) { return 0; }
// The loads answer -1 instead of a handle. Code that treats a negative handle as a failed load
// takes that path at once.
int LoadImageFile(const char*, int) { return -1; }
int LoadImageCells(const char*, int, int, int, int, int, int*, int) { return -1; }
int DrawImage(int, int, int, int) { return 0; }
int DrawImageRotated(int, int, double, double, int, int, int) { return 0; }
int DrawSegment(int, int, int, int, KitColor, int) { return 0; }
int DrawCircleAt(int, int, int, KitColor, int) { return 0; }
// PackColor is the only stub that computes. It keeps the low byte of each channel and packs them
// as 0x00RRGGBB: (300, 1, 2) gives 300 & 255 = 44, so 0x2C0102.
KitColor PackColor(int r, int g, int b) { return ((r & 255u) << 16) | ((g & 255u) << 8) | (b & 255u); }
int ReleaseImage(int) { return 0; }
int DrawTextAt(int, int, const char*, KitColor, KitColor) { return 0; }
int DrawFormattedTextAt(int, int, KitColor, const char*, ...) { return 0; }
int LoadSound(const char*, int, int) { return -1; }
int StartSound(int, int, int) { return 0; }
int StopSound(int) { return 0; }
// This stub answers -1, not 0 or 1.
int IsSoundPlaying(int) { return -1; }
int ReleaseSound(int) { return 0; }
int IsKeyDown(int) { return 0; }
int GetPadState(int) { return 0; }
// Both pointers are written, so neither may be null.
int GetCursorPoint(int* x, int* y) { *x = 0; *y = 0; return 0; }
int GetMouseButtons() { return 0; }
int OpenReadFile(const char*, int) { return 0; }
// It answers -1 from the first byte on, so a reading loop that stops on -1 reads nothing.
int ReadFileByte(int) { return -1; }
int CloseReadFile(int) { return 0; }
int PrintToScreenLog(const char*, ...) { return 0; }

void KitTestUseHeadless() {}
void KitTestReset() {}
void KitTestSetCursor(int, int) {}
void KitTestMouse(int, bool) {}
void KitTestClick(int) {}
void KitTestKey(int, bool) {}
void KitTestTapKey(int) {}
void KitTestPadButton(int, bool) {}
void KitTestCloseWindow() {}
void KitTestOnPresent(std::function<void(int)>) {}
// It is a static array, so it is zero-filled: the read-back sees a full-size black screen, which
// matches KitTestPixel's 0.
static std::uint32_t gStubPixels[kScreenWidth * kScreenHeight];
const std::uint32_t* KitTestBackBuffer() { return gStubPixels; }
std::uint32_t KitTestPixel(int, int) { return 0; }
std::uint64_t KitTestBackBufferHash() { return 0; }
int KitTestPresentedFrames() { return 0; }
std::int64_t KitTestVirtualMillis() { return 0; }
int KitTestLiveHandles() { return 0; }
// The stub gives an empty string, not a null pointer.
const char* KitTestVideoDriver() { return ""; }
int KitTestMakeImage(int, int, std::uint32_t) { return -1; }
void KitTestLogCalls(bool) {}
// It stays empty, because KitTestLogCalls and KitTestClearCalls do nothing here.
static std::vector<KitCall> gStubCalls;
const std::vector<KitCall>& KitTestCalls() { return gStubCalls; }
void KitTestClearCalls() {}
