// The kit's test face: headless start, read-back, counters and the call log.
#include "internal.h"

using namespace kit;

void KitTestUseHeadless() { gSettings.headlessAsked = true; }
void KitTestUseVirtualPacing() { gSettings.virtualPacing = true; }
// The amount is added as given, with no check, so a negative value moves the virtual clock back.
void KitTestAdvanceClock(std::int64_t micros) { gRuntime.virtualMicros += micros; }
std::int64_t KitTestVirtualMicros() { return gRuntime.virtualMicros; }

// EndLibrary runs first because it frees the window, images, sounds and files through the state
// that the next two lines wipe. The video driver name that EndLibrary keeps is lost here too.
void KitTestReset() {
  EndLibrary();
  gSettings = Settings{};
  gRuntime = Runtime{};
}

void KitTestOnPresent(std::function<void(int presented)> hook) { gSettings.onPresent = std::move(hook); }
void KitTestOnInactiveWait(std::function<void()> hook) { gSettings.onInactiveWait = std::move(hook); }
void KitTestOnLoad(std::function<void(const char* path)> hook) { gSettings.onLoad = std::move(hook); }

const std::uint32_t* KitTestBackBuffer() { return gBackBuffer; }

std::uint32_t KitTestPixel(int x, int y) {
  // A point off the screen reads as 0, which cannot be told apart from a black pixel.
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return 0;
  return gBackBuffer[y * kScreenWidth + x];
}

// FNV-1a over the pixels.
std::uint64_t KitTestBackBufferHash() {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::uint32_t p : gBackBuffer) {
    // Each pixel is hashed one byte at a time, lowest byte first. The result therefore depends
    // only on the pixel values and their order, not on the host's byte order.
    for (int shift = 0; shift < 32; shift += 8) {
      hash ^= (p >> shift) & 255u;
      hash *= 1099511628211ull;
    }
  }
  return hash;
}

int KitTestPresentedFrames() { return gRuntime.presented; }
// Integer division truncates, so 1999 µs reads as 1 ms.
std::int64_t KitTestVirtualMillis() { return gRuntime.virtualMicros / 1000; }
int KitTestLiveHandles() { return gImages.Live() + LiveSounds(); }
// The pointer stays valid until videoDriver is next assigned, which happens in StartLibrary and
// KitTestReset.
const char* KitTestVideoDriver() { return gRuntime.videoDriver.c_str(); }

void KitTestLogCalls(bool on) { gSettings.logCalls = on; }
const std::vector<KitCall>& KitTestCalls() { return gSettings.calls; }
void KitTestClearCalls() { gSettings.calls.clear(); }
