// Image loading: PNG alpha and black transparency, BMP, cell sheets and their failure rules.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "support.h"

namespace {

// Writes an ARGB image as a PNG with its alpha channel.
void WritePng(const std::string& path, int w, int h, const std::vector<std::uint32_t>& argb) {
  std::ofstream(path, std::ios::binary) << PngBytes(w, h, argb);
}

// A sheet whose every pixel names its own position; opaque and never black.
std::uint32_t Where(int x, int y) { return 0x800000u | (static_cast<std::uint32_t>(x) << 9) | static_cast<std::uint32_t>(y); }

void WriteWhereSheet(const std::string& path, int w, int h) {
  std::vector<std::uint32_t> px(static_cast<size_t>(w * h));
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) px[static_cast<size_t>(y * w + x)] = 0xFF000000u | Where(x, y);
  WritePng(path, w, h, px);
}

// The extent of the non-black pixels drawn from (0, 0) onto a cleared buffer.
std::pair<int, int> DrawnSize(int handle) {
  ClearTarget();
  DrawImage(0, 0, handle, 1);
  int w = 0, h = 0;
  for (int y = 0; y < kScreenHeight; y++)
    for (int x = 0; x < kScreenWidth; x++)
      if (KitTestPixel(x, y)) {
        w = std::max(w, x + 1);
        h = std::max(h, y + 1);
      }
  return {w, h};
}

class KitImages : public GameTest {
 protected:
  TempDir dir;
  std::string Path(const std::string& name) const { return dir.path() + "/" + name; }
};

}  // namespace

TEST_F(KitImages, PngAlphaIsBlendedAndBlackSkipped) {
  // Opaque red, fully transparent green, half-transparent white, opaque black.
  WritePng(Path("a.png"), 4, 1, {0xFFFF0000u, 0x0000FF00u, 0x80FFFFFFu, 0xFF000000u});
  const int h = LoadImageFile(Path("a.png").c_str(), 0);
  ASSERT_GT(h, 0);
  const int backdrop = KitTestMakeImage(8, 2, 0xFF204060u);

  DrawImage(0, 0, backdrop, 0);
  DrawImage(0, 0, h, 1);
  EXPECT_EQ(KitTestPixel(0, 0), 0xFF0000u);
  EXPECT_EQ(KitTestPixel(1, 0), 0x204060u);
  // 255 * 128 + c * 127, rounded over 255.
  const auto mix = [](std::uint32_t c) { return (255u * 128u + c * 127u + 127u) / 255u; };
  EXPECT_EQ(KitTestPixel(2, 0), (mix(0x20) << 16) | (mix(0x40) << 8) | mix(0x60));
  EXPECT_EQ(KitTestPixel(3, 0), 0x204060u);

  // Without the transparent flag black is drawn too.
  DrawImage(0, 1, h, 0);
  EXPECT_EQ(KitTestPixel(3, 1), 0u);
  EXPECT_EQ(KitTestPixel(0, 1), 0xFF0000u);
}

TEST_F(KitImages, BmpLoadsWithBlackTransparent) {
  dir.Write("DATA/pic.bmp", BmpBytes(3, 2, {0x112233, 0x000000, 0xFFFFFF,  //
                                         0x0000FF, 0x00FF00, 0xFF0000}));
  ScopedChdir cd(dir.path());
  const int h = LoadImageFile("DATA\\pic.bmp", 0);
  ASSERT_GT(h, 0);
  DrawImage(0, 0, KitTestMakeImage(3, 2, 0xFF777777u), 0);
  DrawImage(0, 0, h, 1);
  const std::uint32_t expected[2][3] = {{0x112233, 0x777777, 0xFFFFFF}, {0x0000FF, 0x00FF00, 0xFF0000}};
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 3; x++) EXPECT_EQ(KitTestPixel(x, y), expected[y][x]) << x << "," << y;
}

TEST_F(KitImages, BackslashPathsAndLoadFailures) {
  dir.Write("sub/notes.txt", "not an image");
  WriteWhereSheet(Path("sub/x.png"), 2, 2);
  ScopedChdir cd(dir.path());
  EXPECT_GT(LoadImageFile("sub\\x.png", 0), 0);
  EXPECT_GT(LoadImageFile("./sub/x.png", 0), 0);
  EXPECT_EQ(LoadImageFile("sub\\missing.png", 0), -1);
  EXPECT_EQ(LoadImageFile("sub\\notes.txt", 0), -1);
  dir.Write("sub/cut.png", "\x89PNG\r\n\x1a\n broken");
  EXPECT_EQ(LoadImageFile("sub\\cut.png", 0), -1);
  EXPECT_EQ(KitTestLiveHandles(), 2);
}

TEST_F(KitImages, CellsAreCutRowByRow) {
  WriteWhereSheet(Path("tiles.png"), 320, 320);
  int cells[100] = {};
  ASSERT_EQ(LoadImageCells(Path("tiles.png").c_str(), 100, 10, 10, 32, 32, cells, 0), 0);
  for (int n : {0, 9, 10, 57, 99}) {
    ClearTarget();
    DrawImage(0, 0, cells[n], 1);
    EXPECT_EQ(KitTestPixel(0, 0), Where(n % 10 * 32, n / 10 * 32)) << "cell " << n;
    EXPECT_EQ(KitTestPixel(31, 31), Where(n % 10 * 32 + 31, n / 10 * 32 + 31)) << "cell " << n;
    EXPECT_EQ(KitTestPixel(32, 0), 0u);
  }
  EXPECT_EQ(KitTestLiveHandles(), 100);
}

TEST_F(KitImages, CellsReachingPastTheEdgeAreCutShort) {
  WriteWhereSheet(Path("odd.png"), 70, 50);
  int cells[6] = {};
  ASSERT_EQ(LoadImageCells(Path("odd.png").c_str(), 6, 3, 2, 32, 32, cells, 0), 0);
  EXPECT_EQ(DrawnSize(cells[0]), std::make_pair(32, 32));
  EXPECT_EQ(DrawnSize(cells[2]), std::make_pair(6, 32));
  EXPECT_EQ(DrawnSize(cells[4]), std::make_pair(32, 18));
  EXPECT_EQ(DrawnSize(cells[5]), std::make_pair(6, 18));
  EXPECT_EQ(KitTestPixel(5, 17), Where(69, 49));
}

TEST_F(KitImages, CellFailureRules) {
  WriteWhereSheet(Path("small.png"), 64, 64);
  const int before = KitTestLiveHandles();

  // Unreadable file: the array is not touched.
  int untouched[4] = {7, 7, 7, 7};
  EXPECT_EQ(LoadImageCells(Path("none.png").c_str(), 4, 2, 2, 32, 32, untouched, 0), -1);
  for (int h : untouched) EXPECT_EQ(h, 7);

  // Cell 4 begins below the image: the four cells made are released again.
  int cells[5] = {};
  EXPECT_EQ(LoadImageCells(Path("small.png").c_str(), 5, 2, 3, 32, 32, cells, 0), -1);
  EXPECT_EQ(KitTestLiveHandles(), before);
  for (int i = 0; i < 4; i++) {
    KitTestClearCalls();
    ClearTarget();
    DrawImage(0, 0, cells[i], 1);
    EXPECT_EQ(KitTestPixel(0, 0), 0u) << "released cell " << i << " still draws";
  }
}

TEST_F(KitImages, ReleasedAndInvalidHandlesDrawNothing) {
  const int h = KitTestMakeImage(4, 4, 0xFFFFFFFFu);
  const int other = KitTestMakeImage(4, 4, 0xFF00FF00u);
  EXPECT_EQ(KitTestLiveHandles(), 2);
  EXPECT_EQ(ReleaseImage(-1), 0);
  EXPECT_EQ(ReleaseImage(0), 0);
  ReleaseImage(h);
  EXPECT_EQ(KitTestLiveHandles(), 1);
  for (int handle : {h, -1, 0, 12345}) {
    DrawImage(0, 0, handle, 1);
    DrawImageRotated(50, 50, 1.0, 0.0, handle, 1, 0);
  }
  EXPECT_EQ(KitTestBackBufferHash(), [] {
    ClearTarget();
    return KitTestBackBufferHash();
  }());
  // A new image does not take the released handle's number.
  EXPECT_NE(KitTestMakeImage(1, 1, 0xFF0000FFu), h);
  DrawImage(0, 0, other, 1);
  EXPECT_EQ(KitTestPixel(3, 3), 0x00FF00u);
  EndLibrary();
  EXPECT_EQ(KitTestLiveHandles(), 0);
}

TEST_F(KitImages, ClippedAtEveryEdge) {
  const int h = KitTestMakeImage(10, 10, 0xFFFFFFFFu);
  struct Case {
    int x, y, count;
  } cases[] = {{-5, -5, 25}, {795, 507, 25}, {-10, 0, 0}, {800, 0, 0}, {-2147483647, 0, 0}, {2147483600, 2147483600, 0}};
  for (const Case& c : cases) {
    ClearTarget();
    DrawImage(c.x, c.y, h, 1);
    int count = 0;
    for (int i = 0; i < kScreenWidth * kScreenHeight; i++) count += KitTestBackBuffer()[i] != 0;
    EXPECT_EQ(count, c.count) << c.x << "," << c.y;
  }
}

// Sprites with empty margins, black holes and soft edges, drawn wholly and clipped, must give
// exactly what a pixel-by-pixel blit over a grey background gives: the blits skip the empty
// margins of each row, and that must never skip a pixel that shows.
TEST_F(KitImages, DrawingMatchesAPlainPerPixelBlit) {
  const int w = 23, h = 17;
  std::vector<std::uint32_t> px(static_cast<size_t>(w * h), 0);
  std::uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (int y = 2; y < h - 3; y++)
    for (int x = 3 + y % 4; x < w - 2 - y % 3; x++) {
      const std::uint32_t r = next() >> 8;
      const std::uint32_t alpha = (r % 5 == 0) ? (r >> 8) % 256 : 255;
      px[static_cast<size_t>(y * w + x)] = (r % 7 == 0) ? (alpha << 24) : ((alpha << 24) | (next() >> 8 & 0xFFFFFFu));
    }
  const std::string path = dir.path() + "/sprite.png";
  WritePng(path, w, h, px);
  std::vector<std::uint32_t> opaque(px);
  for (std::uint32_t& p : opaque) p |= 0xFF000000u;
  const std::string solidPath = dir.path() + "/solid.png";
  WritePng(solidPath, w, h, opaque);

  for (const auto* source : {&px, &opaque}) {
    const int handle = LoadImageFile((source == &px ? path : solidPath).c_str(), 0);
    ASSERT_GT(handle, 0);
    for (auto [x, y] : {std::pair{100, 100}, {-5, -4}, {-12, 3}, {790, 500}, {785, -9}}) {
      SCOPED_TRACE(testing::Message() << (source == &px ? "alpha" : "opaque") << " at " << x << "," << y);
      const std::uint32_t grey = 0x404040u;
      std::vector<std::uint32_t> expected(static_cast<size_t>(kScreenWidth * kScreenHeight), grey);
      for (int sy = 0; sy < h; sy++)
        for (int sx = 0; sx < w; sx++) {
          const int dx = x + sx, dy = y + sy;
          if (dx < 0 || dx >= kScreenWidth || dy < 0 || dy >= kScreenHeight) continue;
          const std::uint32_t s = (*source)[static_cast<size_t>(sy * w + sx)], a = s >> 24;
          if ((s & 0xFFFFFFu) == 0 || a == 0) continue;
          std::uint32_t out = 0;
          for (int shift = 0; shift <= 16; shift += 8) {
            const std::uint32_t c = ((s >> shift) & 255u) * a + ((grey >> shift) & 255u) * (255 - a);
            out |= ((c + 127) / 255) << shift;
          }
          expected[static_cast<size_t>(dy * kScreenWidth + dx)] = out;
        }
      const int fill = KitTestMakeImage(kScreenWidth, kScreenHeight, 0xFF000000u | grey);
      DrawImage(0, 0, fill, 0);
      ReleaseImage(fill);
      DrawImage(x, y, handle, 1);
      int differing = 0;
      for (int i = 0; i < kScreenWidth * kScreenHeight; i++) differing += KitTestBackBuffer()[i] != expected[static_cast<size_t>(i)];
      EXPECT_EQ(differing, 0);
    }
  }
}
