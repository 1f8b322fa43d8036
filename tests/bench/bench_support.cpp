/*
 * Shared benchmark helpers: a once-only headless kit start, a check for the game's data files, a
 * scripted shooter, a yardstick pixel fill and a heap-allocation counter. Replacements for malloc
 * and its relatives forward to glibc's internal entry points, and bump a per-thread count only
 * between StartCountingAllocations and StopCountingAllocations. Under AddressSanitizer the
 * replacements are left out and the count stays 0.
 */
#include "bench_support.h"

#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "game.h"
#include "kit.h"
#include "testing.h"

void StartHeadlessKit() {
  // Only the first call starts the kit, so every benchmark may call this freely. EndLibrary is
  // registered to run at process exit.
  static bool started = false;
  if (started) return;
  KitTestReset();
  KitTestUseHeadless();
  if (StartLibrary() != 0) std::abort();
  SelectDrawTarget(kBackBuffer);
  KitTestLogCalls(false);
  std::atexit([] { EndLibrary(); });
  started = true;
}

bool NeedGameData(benchmark::State& state) {
  // The paths are relative, so the answer depends on the working directory.
  if (access("MAP/maptip3.png", R_OK) == 0 && access("DATA/TOP10.png", R_OK) == 0 &&
      access("DATA2/story.csv", R_OK) == 0 && access("MAP/test3.txt", R_OK) == 0)
    return true;
  state.SkipWithError("run from data/ (make bench) with the game's files in place");
  return false;
}

void ScriptPlayer(int frame) {
  int x = 260, y = 256;
  for (const Enemy& e : gEnemies) {
    // The first active enemy in array order whose position lies in the player area wins. With
    // none, the cursor stays at 260, 256.
    if (e.active == 0 || !(e.x >= 80 && e.x <= 440 && e.y >= 31 && e.y <= 481)) continue;
    x = static_cast<int>(e.x);
    y = static_cast<int>(e.y);
    break;
  }
  KitTestSetCursor(x, y);
  // The button is down on even frames and up on odd ones, so frame 4 presses and frame 5 releases.
  KitTestMouse(kMouseLeft, frame % 2 == 0);
}

void WriteEveryPixel(std::uint32_t colour) {
  static std::uint32_t screen[kScreenWidth * kScreenHeight];
  for (std::uint32_t& p : screen) p = colour;
  // ClobberMemory keeps the optimiser from dropping the stores as unused.
  benchmark::ClobberMemory();
}

// Under AddressSanitizer the sanitizer owns the heap and nothing may stand in front of it: no
// counting then.
#if defined(__SANITIZE_ADDRESS__)
#define VELKORAND_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELKORAND_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef VELKORAND_COUNT_ALLOCATIONS
#define VELKORAND_COUNT_ALLOCATIONS 1
#endif

namespace {
// Initial-exec TLS of the executable itself: reading it never allocates.
__thread bool tCounting = false;
__thread long tAllocations = 0;
}  // namespace

#if VELKORAND_COUNT_ALLOCATIONS
// The allocator is glibc's, reached under its internal names; these definitions stand in front
// of it for the whole process so that nothing allocates unseen.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace {
// Only the calling thread's count moves, and only while its flag is set.
inline void Note() {
  if (tCounting) tAllocations++;
}
}  // namespace

extern "C" {
void* malloc(size_t size) noexcept {
  Note();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept {
  Note();
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) noexcept {
  Note();
  return __libc_realloc(p, size);
}
// Frees are not counted.
void free(void* p) noexcept { __libc_free(p); }
void* memalign(size_t alignment, size_t size) noexcept {
  Note();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) noexcept {
  Note();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
  Note();
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
#endif

bool AllocationsCounted() { return VELKORAND_COUNT_ALLOCATIONS != 0; }

void StartCountingAllocations() {
  // The count is reset before the flag is set, so each measured span starts from zero.
  tAllocations = 0;
  tCounting = true;
}

long StopCountingAllocations() {
  tCounting = false;
  return tAllocations;
}
