// The drawing path allocates nothing once glyphs are cached: a full frame of images, turned
// images, shapes and text, counted through the global operator new of this test program.
#include <atomic>
#include <cstdlib>
#include <new>

#include "support.h"

namespace {
std::atomic<long> gNews{0};
}

void* operator new(std::size_t size) {
  gNews++;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// GCC cannot see that these pair with the operator new above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

void DrawOneFrame(int image, int cell) {
  ClearTarget();
  for (int i = 0; i < 200; i++) {
    DrawImage(i * 7 % 800 - 16, i * 13 % 512 - 16, image, 1);
    DrawImageRotated(i * 11 % 800, i * 3 % 512, 1.0 + (i % 5) * 0.2, i * 0.1, cell, 1, i % 2);
    DrawCircleAt(i * 17 % 800, i * 5 % 512, i % 100, PackColor(i, i, i), 1);
  }
  DrawSegment(64, 450, 174, 400, PackColor(255, 255, 255), 1);
  DrawSegment(448, 450, -100000, 2000000, PackColor(255, 255, 255), 1);
  DrawTextAt(340, 434, "Ver 1.00", PackColor(255, 255, 255), 0);
  DrawFormattedTextAt(32, 32, PackColor(255, 255, 255), "HI_Score\u3000%d ", 123456);
  DrawTextAt(300, 320, "Zキーを押してください", PackColor(255, 255, 255), 0);
  DrawImage(0, 0, -1, 1);
  PumpMessages();
  IsKeyDown(kKeyEscape);
  PresentFrame();
}

}  // namespace

using KitFrame = GameTest;

TEST_F(KitFrame, SteadyFramesAllocateNothing) {
  KitTestLogCalls(false);
  const int image = KitTestMakeImage(32, 32, 0x80FF8040u);
  const int cell = KitTestMakeImage(96, 96, 0xFF2080FFu);
  DrawOneFrame(image, cell);  // glyphs are rendered and cached here
  const long before = gNews.load();
  for (int frame = 0; frame < 5; frame++) DrawOneFrame(image, cell);
  EXPECT_EQ(gNews.load() - before, 0);
}
