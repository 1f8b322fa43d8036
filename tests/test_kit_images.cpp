// Image loading: PNG alpha and black transparency, BMP, cell sheets and their failure rules.
#include <png.h>
#include <sys/stat.h>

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

void PutLE(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++) out.push_back(static_cast<char>((v >> (8 * i)) & 255u));
}

// The start of an 8-bit run-length BMP of the given size: the header, two palette entries and
// one run, cut off there, as a broken or hostile file would be. 12 for headerSize gives the old
// OS/2 header with 16-bit sizes.
std::string BmpHeaderOnly(int width, int height, int headerSize = 40) {
  std::string info;
  PutLE(info, static_cast<std::uint32_t>(headerSize), 4);
  if (headerSize == 12) {
    PutLE(info, static_cast<std::uint32_t>(width), 2);
    PutLE(info, static_cast<std::uint32_t>(height), 2);
    PutLE(info, 1, 2);
    PutLE(info, 8, 2);
  } else {
    PutLE(info, static_cast<std::uint32_t>(width), 4);
    PutLE(info, static_cast<std::uint32_t>(height), 4);
    PutLE(info, 1, 2);
    PutLE(info, 8, 2);
    PutLE(info, 1, 4);  // RLE8
    for (int i = 0; i < 5; i++) PutLE(info, i == 3 ? 2 : 0, 4);
  }
  const std::string palette("\0\0\0\0\xFF\xFF\xFF\0", 8);
  std::string out = "BM";
  PutLE(out, static_cast<std::uint32_t>(14 + info.size() + palette.size() + 2), 4);
  PutLE(out, 0, 4);
  PutLE(out, static_cast<std::uint32_t>(14 + info.size() + palette.size()), 4);
  return out + info + palette + "\x04\x01";
}

// A 24-bit BMP stored top row first (negative height).
std::string TopDownBmp(int width, int height, const std::vector<std::uint32_t>& rgb) {
  std::string bottomUp = BmpBytes(width, height, rgb);
  std::string out = bottomUp.substr(0, 54);
  std::string h;
  PutLE(h, static_cast<std::uint32_t>(-height), 4);
  out.replace(22, 4, h);
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  for (int y = height - 1; y >= 0; y--) out += bottomUp.substr(54 + static_cast<size_t>(y) * stride, stride);
  return out;
}

// A PNG whose header claims the given size, with one row of real data behind it.
std::string PngClaiming(std::uint32_t width, std::uint32_t height) {
  std::string png = PngBytes(1, 1, 0xFFFFFFFFu);
  for (int i = 0; i < 4; i++) {
    png[16 + static_cast<size_t>(i)] = static_cast<char>(width >> (24 - 8 * i));
    png[20 + static_cast<size_t>(i)] = static_cast<char>(height >> (24 - 8 * i));
  }
  // The header chunk's CRC covers its type and data (bytes 12 to 28).
  std::uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 12; i < 29; i++) {
    crc ^= static_cast<unsigned char>(png[i]);
    for (int k = 0; k < 8; k++) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc = ~crc;
  for (int i = 0; i < 4; i++) png[29 + static_cast<size_t>(i)] = static_cast<char>(crc >> (24 - 8 * i));
  return png;
}

// A PNG of 16 bits per sample, RGBA or RGB, without any gamma chunk: each 8-bit value v of
// the picture is stored as a sample whose nearest 8-bit value is v, with a low byte 100 away from
// v, so that a decoder that took the low byte, or the two bytes swapped, would show.
std::string Png16Bytes(int width, int height, const std::vector<std::uint32_t>& argb, bool alpha) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return "";
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 16,
               alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<unsigned char> row;
  for (int y = 0; y < height; y++) {
    row.clear();
    for (int x = 0; x < width; x++) {
      const std::uint32_t p = argb[static_cast<size_t>(y * width + x)];
      for (int shift : {16, 8, 0, 24}) {
        if (shift == 24 && !alpha) continue;
        const unsigned v = (p >> shift) & 255u;
        // v * 257 is v in both bytes; v * 256 + low is within 100 / 257 of it.
        const unsigned low = v < 128 ? v + 100 : v - 100;
        row.push_back(static_cast<unsigned char>(v));  // big-endian
        row.push_back(static_cast<unsigned char>(low));
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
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

// A picture that cannot be loaded is left out with one line that names it as the game spelled
// it and says why. Sizes are checked from the header, before any decoding: the cut-short RLE
// BMP below claims 30,000 x 30,000 pixels, which SDL would allocate (4.4 GB with the
// conversion) before finding the data missing, so only a check that comes first gives the
// size as the reason. The decoder goes by content, so the name's ending does not matter.
TEST_F(KitImages, APictureLeftOutIsNamedWithTheReason) {
  dir.Write("DATA/notes.txt", "not a picture");
  dir.Write("DATA/empty.png", "");
  dir.Write("DATA/cut.png", "\x89PNG\r\n\x1a\n broken");
  dir.Write("DATA/folder.png/inside", "");
  ASSERT_EQ(mkfifo(Path("DATA/fifo.png").c_str(), 0600), 0);
  dir.Write("DATA/huge.png", BmpHeaderOnly(30000, 30000));
  dir.Write("DATA/tall.bmp", BmpHeaderOnly(30000, -30000));
  dir.Write("DATA/wide.BMP", BmpHeaderOnly(16385, 1));
  dir.Write("DATA/old.bmp", BmpHeaderOnly(20000, 2, 12));
  dir.Write("DATA/none.bmp", BmpHeaderOnly(0, 5));
  dir.Write("DATA/short.bmp", BmpHeaderOnly(4, 4).substr(0, 20));
  dir.Write("DATA/claims.png", PngClaiming(30000, 30000));
  dir.Write("DATA/tall.png", PngClaiming(1, 16385));
  ScopedChdir cd(dir.path());
  const struct {
    const char* path;
    const char* why;
  } cases[] = {
      {"DATA\\missing.png", "no such file"},
      {"DATA\\folder.png", "a folder, not a file"},
      {"DATA\\fifo.png", "a FIFO, not a file"},
      {"DATA\\notes.txt", "not a PNG or BMP picture"},
      {"DATA\\empty.png", "an empty file"},
      {"DATA\\cut.png", "a broken PNG (Read Error)"},
      {"DATA\\huge.png", "too large (30000 x 30000 pixels)"},
      {"DATA\\tall.bmp", "too large (30000 x 30000 pixels)"},
      {"DATA\\wide.BMP", "too large (16385 x 1 pixels)"},
      {"DATA\\old.bmp", "too large (20000 x 2 pixels)"},
      {"DATA\\none.bmp", "no pixels (0 x 5 pixels)"},
      {"DATA\\short.bmp", "a broken BMP (its header is cut short)"},
      {"DATA\\claims.png", "too large (30000 x 30000 pixels)"},
      {"./DATA/tall.png", "too large (1 x 16385 pixels)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string line = std::string("velkorand: the picture ") + c.path + " is left out: " + c.why + "\n";
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadImageFile(c.path, 0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
    int cells[4] = {7, 7, 7, 7};
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadImageCells(c.path, 4, 2, 2, 8, 8, cells, 0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
    EXPECT_EQ(cells[0], 7);
  }
  EXPECT_EQ(KitTestLiveHandles(), 0);

  // A picture that loads says nothing.
  WriteWhereSheet(Path("DATA/ok.png"), 16, 16);
  testing::internal::CaptureStderr();
  EXPECT_GT(LoadImageFile("DATA\\ok.png", 0), 0);
  int cells[4] = {};
  EXPECT_EQ(LoadImageCells("DATA\\ok.png", 4, 2, 2, 8, 8, cells, 0), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The header check reads the height as stored: negative for rows top first, which SDL reads.
TEST_F(KitImages, TopDownBmpLoadsTheRightWayUp) {
  dir.Write("top.bmp", TopDownBmp(3, 2, {0x112233, 0x445566, 0x778899,  //
                                         0xAABBCC, 0xDDEEFF, 0x102030}));
  const int h = LoadImageFile(Path("top.bmp").c_str(), 0);
  ASSERT_GT(h, 0);
  DrawImage(0, 0, h, 0);
  const std::uint32_t expected[2][3] = {{0x112233, 0x445566, 0x778899}, {0xAABBCC, 0xDDEEFF, 0x102030}};
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 3; x++) EXPECT_EQ(KitTestPixel(x, y), expected[y][x]) << x << "," << y;
}

// 16 bits per sample without a gamma chunk are the same sRGB values as 8 bits, not linear
// light: the 16-bit files of a picture draw exactly as its 8-bit file (7f7f90 stays 7f7f90).
TEST_F(KitImages, SixteenBitPngDrawsAsTheEightBitOne) {
  const std::vector<std::uint32_t> px = {0xFF7F7F90u, 0xFF010203u, 0xFFFEFDFCu, 0xFF000000u,
                                         0x80FFFFFFu, 0xC0A0B0C0u, 0x01102030u, 0x00123456u};
  std::vector<std::uint32_t> opaque(px);
  for (std::uint32_t& p : opaque) p |= 0xFF000000u;
  dir.Write("8.png", PngBytes(4, 2, px));
  dir.Write("8opaque.png", PngBytes(4, 2, opaque));
  dir.Write("16.png", Png16Bytes(4, 2, px, true));
  dir.Write("16rgb.png", Png16Bytes(4, 2, opaque, false));
  const auto drawn = [&](const char* name) {
    const int h = LoadImageFile(Path(name).c_str(), 0);
    EXPECT_GT(h, 0) << name;
    DrawImage(0, 0, KitTestMakeImage(4, 2, 0xFF406080u), 0);
    DrawImage(0, 0, h, 1);
    std::vector<std::uint32_t> out;
    for (int y = 0; y < 2; y++)
      for (int x = 0; x < 4; x++) out.push_back(KitTestPixel(x, y));
    return out;
  };
  const auto eight = drawn("8.png");
  EXPECT_EQ(eight[0], 0x7F7F90u);
  EXPECT_EQ(drawn("16.png"), eight);
  EXPECT_EQ(drawn("16rgb.png"), drawn("8opaque.png"));
  EXPECT_EQ(drawn("16rgb.png")[0], 0x7F7F90u);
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
