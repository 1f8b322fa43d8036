// Frames: clearing, showing the back buffer letterboxed in the window, and pacing to 60 per second.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "internal.h"

namespace kit {

Letterbox FitScreen(int areaWidth, int areaHeight) {
  if (areaWidth <= 0 || areaHeight <= 0) return {0, 0, kScreenWidth, kScreenHeight};
  Letterbox box{};
  if (static_cast<long long>(areaWidth) * kScreenHeight > static_cast<long long>(areaHeight) * kScreenWidth) {
    box.h = areaHeight;
    box.w = static_cast<int>(static_cast<long long>(areaHeight) * kScreenWidth / kScreenHeight);
  } else {
    box.w = areaWidth;
    box.h = static_cast<int>(static_cast<long long>(areaWidth) * kScreenHeight / kScreenWidth);
  }
  // However thin the window, the picture keeps a pixel, so the cursor always converts.
  box.w = std::max(box.w, 1);
  box.h = std::max(box.h, 1);
  box.x = (areaWidth - box.w) / 2;
  box.y = (areaHeight - box.h) / 2;
  return box;
}

void Redisplay() {
  if (!gRuntime.renderer || !gRuntime.texture) return;
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(gRuntime.renderer, &outW, &outH);
  const Letterbox box = FitScreen(outW, outH);
  const SDL_Rect dst{box.x, box.y, box.w, box.h};
  SDL_SetRenderDrawColor(gRuntime.renderer, 0, 0, 0, 255);
  SDL_RenderClear(gRuntime.renderer);
  SDL_RenderCopy(gRuntime.renderer, gRuntime.texture, nullptr, &dst);
  SDL_RenderPresent(gRuntime.renderer);
}

namespace {

constexpr int kFramesPerSecond = 60;

// The pacing clock: the high-resolution counter with a window; headless under test, the virtual
// clock in microseconds, which moves only when the kit waits or the test moves it.
bool VirtualClock() { return gRuntime.headless; }
Uint64 ClockFrequency() { return VirtualClock() ? 1000000 : SDL_GetPerformanceFrequency(); }
Uint64 ClockNow() { return VirtualClock() ? static_cast<Uint64>(gRuntime.virtualMicros) : SDL_GetPerformanceCounter(); }

void SleepUntil(Uint64 tick) {
  if (VirtualClock()) {
    gRuntime.virtualMicros = std::max(gRuntime.virtualMicros, static_cast<std::int64_t>(tick));
    return;
  }
  Uint64 now = SDL_GetPerformanceCounter();
  if (now >= tick) return;
  const Uint64 ms = (tick - now) * 1000 / SDL_GetPerformanceFrequency();
  if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
  while (SDL_GetPerformanceCounter() < tick) {
  }
}

// With the virtual clock's times, for tests; a window's frames are logged without them.
void LogPacing(KitOp op, Uint64 from, Uint64 to) {
  if (!gSettings.logCalls) return;
  KitCall call = MakeCall(op);
  if (VirtualClock()) {
    call.x = static_cast<int>(from);
    call.y = static_cast<int>(to);
  }
  LogCall(call);
}

// Waits for the next frame's slot on a 60 Hz grid. It comes after the frame is shown, so what the
// game read at the start of a frame reaches the screen as soon as it is drawn. A frame that comes
// late by less than one period keeps the grid, so the average stays at 60; after a longer stall
// the grid starts again from now rather than rushing the missed frames out.
void WaitForNextSlot() {
  const Uint64 period = ClockFrequency() / kFramesPerSecond;
  const Uint64 from = ClockNow();
  if (gRuntime.nextFrameTick == 0) gRuntime.nextFrameTick = from + period;  // the first frame starts the grid
  SleepUntil(gRuntime.nextFrameTick);
  const Uint64 now = ClockNow();
  LogPacing(KitOp::SlotWait, from, now);
  gRuntime.nextFrameTick += period;
  if (now >= gRuntime.nextFrameTick) gRuntime.nextFrameTick = now + period;
}

}  // namespace

// Logged here, where the frame goes to the screen, so that the pacing log shows the true order.
void ShowBackBuffer() {
  if (gRuntime.texture) {
    SDL_UpdateTexture(gRuntime.texture, nullptr, gBackBuffer, kScreenWidth * sizeof(std::uint32_t));
    Redisplay();
  }
  LogPacing(KitOp::Show, ClockNow(), 0);
}

}  // namespace kit

using namespace kit;

int ClearTarget() {
  if (gSettings.logCalls) {
    KitCall call = MakeCall(KitOp::Clear);
    LogCall(call);
  }
  std::memset(gBackBuffer, 0, sizeof gBackBuffer);
  return 0;
}

// The back buffer is shown, not swapped: what was drawn stays for the next frame.
int PresentFrame() {
  if (gSettings.logCalls) {
    KitCall call = MakeCall(KitOp::Present);
    LogCall(call);
  }
  if (gRuntime.started && (!gRuntime.headless || gSettings.virtualPacing)) {
    ShowBackBuffer();
    WaitForNextSlot();
  }
  // Every frame shown takes in what the window system has, so that a long loading screen, which
  // pumps nothing, still answers it.
  NoteInputArrivals();
  gRuntime.presented++;
  if (gSettings.onPresent) gSettings.onPresent(gRuntime.presented);
  return 0;
}
