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

void ShowBackBuffer() {
  if (!gRuntime.texture) return;
  SDL_UpdateTexture(gRuntime.texture, nullptr, gBackBuffer, kScreenWidth * sizeof(std::uint32_t));
  Redisplay();
}

namespace {

// Waits for the frame's slot on a 60 Hz grid. A frame that comes late by less than one period
// keeps the grid, so the average stays at 60; after a longer stall the grid starts again from
// now rather than rushing the missed frames out.
void Pace() {
  const Uint64 freq = SDL_GetPerformanceFrequency();
  const Uint64 period = freq / 60;
  Uint64 now = SDL_GetPerformanceCounter();
  if (gRuntime.nextFrameTick == 0) {
    gRuntime.nextFrameTick = now + period;
    return;
  }
  if (now < gRuntime.nextFrameTick) {
    const Uint64 ms = (gRuntime.nextFrameTick - now) * 1000 / freq;
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
    while ((now = SDL_GetPerformanceCounter()) < gRuntime.nextFrameTick) {
    }
  }
  gRuntime.nextFrameTick += period;
  if (now >= gRuntime.nextFrameTick) gRuntime.nextFrameTick = now + period;
}

}  // namespace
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
  if (gRuntime.started && !gRuntime.headless) {
    Pace();
    ShowBackBuffer();
  }
  gRuntime.presented++;
  if (gSettings.onPresent) gSettings.onPresent(gRuntime.presented);
  return 0;
}
