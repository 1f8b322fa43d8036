// The window and its message pump: start and end of the kit, PumpMessages, WaitMilliseconds.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "internal.h"

namespace kit {

Settings gSettings;
Runtime gRuntime;

namespace {

bool IsHeadlessDriver(const char* name) {
  return name && (SDL_strcasecmp(name, "dummy") == 0 || SDL_strcasecmp(name, "offscreen") == 0);
}

// A wait looks for input at least this often.
constexpr int kWaitStepMillis = 50;

bool Inactive() { return gRuntime.minimized || gRuntime.focusLost; }

void MarkClosed() {
  if (gRuntime.closed) return;
  gRuntime.closed = true;
  // The game may still finish a wait before it ends; the window goes at once.
  if (gRuntime.window) SDL_HideWindow(gRuntime.window);
}

void HandleEvent(const SDL_Event& e, Arrival at) {
  switch (e.type) {
    case SDL_QUIT:
      MarkClosed();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          MarkClosed();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          gRuntime.focusLost = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          gRuntime.focusLost = false;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          gRuntime.minimized = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          gRuntime.minimized = false;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          Redisplay();
          break;
        default:
          break;
      }
      break;
    default:
      HandleSdlInputEvent(&e, at);
      break;
  }
}

// What a look took in, kept for the next pump in the order it came.
struct Taken {
  SDL_Event event;
  Arrival arrival;
};
std::vector<Taken> gTaken;

// The kinds of event the kit acts on; the pointer is read from the system, not from motion events.
bool Kept(Uint32 type) {
  switch (type) {
    case SDL_QUIT:
    case SDL_WINDOWEVENT:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
      return true;
    default:
      return false;
  }
}

void HandleTaken() {
  for (const Taken& t : gTaken) HandleEvent(t.event, t.arrival);
  gTaken.clear();
}

// A pump's start: its presses cleared, then what the test scripted and what the window system
// has for us taken in.
void StartPump() {
  BeginPump();
  ApplyQueuedInput();
  NoteInputArrivals();
  HandleTaken();
}

void WaitForEvent(int timeoutMs) {
  SDL_WaitEventTimeout(nullptr, timeoutMs);
  NoteInputArrivals();
  HandleTaken();
}

// Minimized or in the background, the game stands still until it is back, and so does its sound.
// Headless, only scripted events can end the wait: it takes in what the test scripts meanwhile.
void WaitWhileInactive() {
  if (gRuntime.closed || !Inactive()) return;
  PauseAllSound();
  while (!gRuntime.closed && Inactive()) {
    if (gRuntime.headless) {
      if (gSettings.onInactiveWait) gSettings.onInactiveWait();
      if (!HasQueuedInput()) break;
      ApplyQueuedInput();
    } else {
      WaitForEvent(100);
    }
  }
  ResumeAllSound();
}

}  // namespace

// SDL takes in the window system's events only when asked, and dates them then, not when they
// happened; so the kit asks at every frame shown, every pump and the end of every load, and keeps
// what came until the game pumps, marked with the loads that had ended by then.
void NoteInputArrivals() {
  if (!gRuntime.window) return;
  const Arrival arrival{gRuntime.loadsEnded};
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    if (Kept(e.type)) gTaken.push_back({e, arrival});
}

void LoadBegins(const char* path) {
  if (gSettings.onLoad) gSettings.onLoad(path ? path : "");
}

void LoadEnds() {
  NoteInputArrivals();
  gRuntime.loadsEnded++;
}

}  // namespace kit

using namespace kit;

// The kit never writes a log file, whatever is asked.
int EnableLogFile(int) { return 0; }

int SetWindowTitle(const char* title) {
  gSettings.title = title ? title : "";
  if (gRuntime.window) SDL_SetWindowTitle(gRuntime.window, gSettings.title.c_str());
  return 0;
}

int ChangeWindowMode(int windowed) {
  gSettings.windowed = windowed ? 1 : 0;
  if (gRuntime.window)
    SDL_SetWindowFullscreen(gRuntime.window, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  return 0;
}

// The back buffer is always 800 x 512 in 32 bits and frames are paced at 60 per second: the
// mode asked for changes nothing.
int SetScreenMode(int, int, int, int) { return 0; }

int StartLibrary() {
  if (gRuntime.started) return 0;
  const char* envVideo = std::getenv("SDL_VIDEODRIVER");
  const bool headless = gSettings.headlessAsked || IsHeadlessDriver(envVideo);
  if (gSettings.headlessAsked) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!std::getenv("SDL_AUDIODRIVER")) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  }
  Uint32 flags = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
  if (!headless) flags |= SDL_INIT_GAMECONTROLLER;
  if (SDL_Init(flags) != 0) {
    std::fprintf(stderr,
                 "velkorand: cannot open a window (%s); is DISPLAY set? (SDL_VIDEODRIVER=dummy runs without one)\n",
                 SDL_GetError());
    SDL_Quit();
    return -1;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!headless && IsHeadlessDriver(driver)) {
    // With no DISPLAY, SDL quietly falls back to a driver that shows nothing.
    std::fprintf(stderr,
                 "velkorand: no display to open a window on; set DISPLAY (or SDL_VIDEODRIVER=dummy to run "
                 "without a window)\n");
    SDL_Quit();
    return -1;
  }
  gRuntime = Runtime{};
  gRuntime.videoDriver = driver ? driver : "";
  gRuntime.headless = headless;

  if (!headless) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Hidden until it can show the game: making the renderer may replace the window (OpenGL),
    // and a desktop (or a test looking for the window) would see the first one come and go.
    Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    if (!gSettings.windowed) windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    gRuntime.window = SDL_CreateWindow(gSettings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       kScreenWidth, kScreenHeight, windowFlags);
    if (gRuntime.window) {
      SDL_SetWindowMinimumSize(gRuntime.window, kScreenWidth / 4, kScreenHeight / 4);
      gRuntime.renderer = SDL_CreateRenderer(gRuntime.window, -1, 0);
      if (!gRuntime.renderer) gRuntime.renderer = SDL_CreateRenderer(gRuntime.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (gRuntime.renderer)
      gRuntime.texture = SDL_CreateTexture(gRuntime.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                           kScreenWidth, kScreenHeight);
    if (!gRuntime.texture) {
      std::fprintf(stderr, "velkorand: cannot create the game window: %s\n", SDL_GetError());
      if (gRuntime.renderer) SDL_DestroyRenderer(gRuntime.renderer);
      if (gRuntime.window) SDL_DestroyWindow(gRuntime.window);
      gRuntime = Runtime{};
      SDL_Quit();
      return -1;
    }
    SDL_SetTextureBlendMode(gRuntime.texture, SDL_BLENDMODE_NONE);
    SDL_ShowWindow(gRuntime.window);
    OpenControllers();
  }
  gRuntime.started = true;
  // A new window starts black, whatever an earlier run left in the buffer.
  std::fill(std::begin(gBackBuffer), std::end(gBackBuffer), 0u);
  StartAudio();
  StartText();
  if (!headless) ShowBackBuffer();
  return 0;
}

int EndLibrary() {
  ReleaseAllImages();
  CloseAllFiles();
  EndAudio();
  EndText();
  ResetInput();
  gTaken.clear();
  if (gRuntime.started) {
    CloseControllers();
    if (gRuntime.texture) SDL_DestroyTexture(gRuntime.texture);
    if (gRuntime.renderer) SDL_DestroyRenderer(gRuntime.renderer);
    if (gRuntime.window) SDL_DestroyWindow(gRuntime.window);
    SDL_Quit();
  }
  const std::string driver = gRuntime.videoDriver;
  gRuntime = Runtime{};
  gRuntime.videoDriver = driver;
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  return 0;
}

int PumpMessages() {
  if (gSettings.logCalls) {
    KitCall call = MakeCall(KitOp::Pump);
    LogCall(call);
  }
  if (!gRuntime.started) return -1;
  StartPump();
  WaitWhileInactive();
  EndPump();
  return gRuntime.closed ? -1 : 0;
}

// Pumps throughout; closing the window does not cut the wait short.
int WaitMilliseconds(int ms) {
  if (gSettings.logCalls) {
    KitCall call = MakeCall(KitOp::Wait);
    call.x = ms;
    LogCall(call);
  }
  if (ms < 0) ms = 0;
  // The virtual clock moves at once; headless, what the test scripted before the wait is all
  // that comes, and the pump's start takes it in.
  gRuntime.virtualMicros += static_cast<std::int64_t>(ms) * 1000;
  if (!gRuntime.started) return 0;
  StartPump();
  if (!gRuntime.headless) {
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(ms);
    for (Uint64 now = SDL_GetTicks64(); now < deadline; now = SDL_GetTicks64())
      WaitForEvent(static_cast<int>(std::min<Uint64>(deadline - now, kWaitStepMillis)));
  }
  EndPump();
  return 0;
}

int SelectDrawTarget(int target) { return target == kBackBuffer ? 0 : -1; }
