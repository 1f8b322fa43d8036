// State shared by the kit's units. Nothing outside kit/ includes this.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "kit.h"
#include "testing.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace kit {

// Handle tables hand out handles in increasing order and only wrap around to reuse freed slots
// once the table is full, so a stale handle kept by the game keeps drawing nothing for a long
// time instead of suddenly naming another image.
template <class T>
class HandleTable {
 public:
  explicit HandleTable(int capacity) : capacity_(capacity) {}

  // A fresh live slot, or 0 when every slot is in use.
  int Allocate() {
    const int size = static_cast<int>(slots_.size());
    if (size < capacity_) {
      slots_.emplace_back();
      slots_.back().live = true;
      live_++;
      return size + 1;
    }
    for (int i = 0; i < capacity_; i++) {
      const int index = (cursor_ + i) % capacity_;
      if (!slots_[index].live) {
        cursor_ = (index + 1) % capacity_;
        slots_[index] = T{};
        slots_[index].live = true;
        live_++;
        return index + 1;
      }
    }
    return 0;
  }

  T* Get(int handle) {
    if (handle <= 0 || handle > static_cast<int>(slots_.size())) return nullptr;
    T& slot = slots_[handle - 1];
    return slot.live ? &slot : nullptr;
  }

  // Frees the slot's contents; the caller releases what T holds outside memory first.
  bool Release(int handle) {
    T* slot = Get(handle);
    if (!slot) return false;
    *slot = T{};
    live_--;
    return true;
  }

  void Clear() {
    slots_.clear();
    slots_.shrink_to_fit();
    live_ = 0;
    cursor_ = 0;
  }

  int Live() const { return live_; }
  int Size() const { return static_cast<int>(slots_.size()); }

 private:
  std::vector<T> slots_;
  int capacity_;
  int live_ = 0;
  int cursor_ = 0;
};

// How a stretch of an image row is drawn with the transparent flag: copied (every pixel shows
// whole), keyed (black skipped) or blended by alpha. Keyed and blended stretches may take in
// pixels that show nothing, since the key and a zero alpha leave the screen as it was.
enum class RunKind : std::uint8_t { Copy, Keyed, Blended };

struct Run {
  std::int32_t from, to;  // columns [from, to) of the row
  RunKind kind;
};

struct Image {
  bool live = false;
  int width = 0;
  int height = 0;
  bool opaque = true;  // every alpha is 255: the blit only needs the black key
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row by row
  // Made at load: the runs of each row that show anything with the transparent flag, left to
  // right (row y's are runs[rowRuns[y]] up to runs[rowRuns[y + 1]]); and the box of rows and
  // columns that holds anything that shows.
  std::vector<Run> runs;
  std::vector<std::int32_t> rowRuns;
  int contentLeft = 0, contentRight = 0, contentTop = 0, contentBottom = 0;
};

extern HandleTable<Image> gImages;
extern std::uint32_t gBackBuffer[kScreenWidth * kScreenHeight];

// Settings that outlive one StartLibrary..EndLibrary run (the test settings among them).
struct Settings {
  std::string title;
  int windowed = 1;
  bool headlessAsked = false;
  bool logCalls = false;
  bool virtualPacing = false;  // headless frames paced against the virtual clock
  std::vector<KitCall> calls;
  std::function<void(int)> onPresent;
  std::function<void()> onInactiveWait;
  std::function<void(const char*)> onLoad;
};
extern Settings gSettings;

// The running kit.
struct Runtime {
  bool started = false;
  bool headless = false;  // no window, no pacing, virtual time
  bool closed = false;    // the window was closed: PumpMessages gives -1 from now on
  bool minimized = false;
  bool focusLost = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int presented = 0;
  std::int64_t virtualMicros = 0;   // the headless clock
  std::uint64_t nextFrameTick = 0;  // the next frame's slot on the pacing clock; 0 before the first frame
  std::uint32_t loadsEnded = 0;     // loads over since the start: input taken in before one ended is stale
  std::string videoDriver;
};
extern Runtime gRuntime;

inline KitCall MakeCall(KitOp op) {
  KitCall call;
  call.op = op;
  return call;
}

// Callers build the record only while gSettings.logCalls is on.
inline void LogCall(const KitCall& call) { gSettings.calls.push_back(call); }

// The game spells folders with '\' too.
std::string MapPath(const char* path);

// Opens a regular file (the path as given, already mapped) for reading with fopen's mode;
// anything else is refused without waiting on it, and LastFileError() says why.
std::FILE* OpenFile(const std::string& path, const char* mode);

// Units' start and end hooks, called by StartLibrary and EndLibrary.
void StartAudio();
void EndAudio();
void StartText();
void EndText();
void ReleaseAllImages();
void CloseAllFiles();
int LiveSounds();

// When an input event was taken in, counted in loads ended: a press taken in before a load ended
// was made while the game loaded (or before it began to), when it read no input.
struct Arrival {
  std::uint32_t loadsEnded;
};

// Input: queued events are applied at the pump. BeginPump clears this pump's presses,
// ApplyQueuedInput drains the scripted queue, HandleSdlInputEvent takes one SDL event, EndPump
// latches the snapshot that the Is/Get calls read.
void BeginPump();
void ApplyQueuedInput();
bool HasQueuedInput();
void HandleSdlInputEvent(const void* sdlEvent, Arrival arrival);
void EndPump();
// A look for input: takes in what the window system has for us and keeps it for the next pump.
void NoteInputArrivals();
// Loads: a picture, a sheet of cells, a sound, or a file opened for reading until it is closed.
// The game loads only while a stage (or the title) starts, and reads no input meanwhile. At a
// load's end the kit looks for input, and what it takes in there or before is stale: a tap
// among it never reaches the game, while a key or button still held does.
void LoadBegins(const char* path);
void LoadEnds();
struct Loading {
  explicit Loading(const char* path) { LoadBegins(path); }
  ~Loading() { LoadEnds(); }
  Loading(const Loading&) = delete;
  Loading& operator=(const Loading&) = delete;
};
// The game stands still while its window is inactive, and so does every sound channel.
void PauseAllSound();
void ResumeAllSound();
void ResetInput();
void OpenControllers();
void CloseControllers();
void ScreenFromWindow(int windowX, int windowY, int* screenX, int* screenY);
// The pointer relative to the window from the X server; false when not on X11.
bool QueryPointerX11(int* windowX, int* windowY);

// Uploads the back buffer and shows it; Redisplay shows the last upload again.
void ShowBackBuffer();
void Redisplay();

// The letterboxed rectangle that the 800 x 512 screen fills in an area of the given size.
struct Letterbox {
  int x, y, w, h;
};
Letterbox FitScreen(int areaWidth, int areaHeight);

}  // namespace kit
