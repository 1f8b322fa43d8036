// Shapes and rotated images in the back buffer, and PackColor.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels LitPixels() {
  Pixels lit;
  for (int y = 0; y < kScreenHeight; y++)
    for (int x = 0; x < kScreenWidth; x++)
      if (KitTestPixel(x, y)) lit.insert({x, y});
  return lit;
}

bool OnScreen(long long x, long long y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

// The line as a plain walk over every step, rounding the minor coordinate half up: what the
// clipped segment must show of it.
Pixels ReferenceSegment(long long x1, long long y1, long long x2, long long y2) {
  Pixels out;
  const long long dx = x2 - x1, dy = y2 - y1;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const long long major = xMajor ? std::llabs(dx) : std::llabs(dy), minor = xMajor ? std::llabs(dy) : std::llabs(dx);
  const int sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1, sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
  for (long long i = 0; i <= major; i++) {
    const long long off = major ? (2 * i * minor + major) / (2 * major) : 0;
    const long long a = (xMajor ? x1 : y1) + i * sMajor, b = (xMajor ? y1 : x1) + off * sMinor;
    const long long x = xMajor ? a : b, y = xMajor ? b : a;
    if (OnScreen(x, y)) out.insert({static_cast<int>(x), static_cast<int>(y)});
  }
  return out;
}

}  // namespace

TEST(KitColor, OnlyTheLowEightBitsCount) {
  EXPECT_EQ(PackColor(275, 275, 275), PackColor(19, 19, 19));
  EXPECT_EQ(PackColor(255, 128, 1), 0xFF8001u);
  EXPECT_EQ(PackColor(-1, 256, 511), 0xFF00FFu);
}

class KitRaster : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ClearTarget();
  }
  TempDir dir;
};

TEST_F(KitRaster, DiscsAreClippedAtTheEdges) {
  struct Case {
    int cx, cy, r;
  } cases[] = {{400, 256, 0},  {400, 256, 1},   {400, 256, 7},    {0, 0, 10},          {799, 511, 10},
               {-5, 256, 10},  {400, -20, 25},  {820, 530, 30},   {-100, -100, 50},    {400, 256, 2000},
               {400, 256, -1}, {2147483647, 0, 3}, {0, -2147483647, 2147483647}};
  for (const Case& c : cases) {
    ClearTarget();
    DrawCircleAt(c.cx, c.cy, c.r, PackColor(10, 20, 30), 1);
    Pixels expected;
    for (int y = 0; y < kScreenHeight; y++)
      for (int x = 0; x < kScreenWidth; x++) {
        const long double dx = x - static_cast<long double>(c.cx), dy = y - static_cast<long double>(c.cy);
        if (c.r >= 0 && dx * dx + dy * dy <= static_cast<long double>(c.r) * c.r) expected.insert({x, y});
      }
    EXPECT_EQ(LitPixels(), expected) << "disc at " << c.cx << "," << c.cy << " r " << c.r;
  }
}

TEST_F(KitRaster, DiscIsOpaqueAndOutlineLeavesTheInside) {
  DrawImage(0, 0, KitTestMakeImage(100, 100, 0x80FFFFFFu), 0);
  DrawCircleAt(50, 50, 10, PackColor(1, 2, 3), 1);
  EXPECT_EQ(KitTestPixel(50, 50), 0x010203u);
  EXPECT_EQ(KitTestPixel(60, 50), 0x010203u);
  EXPECT_EQ(KitTestPixel(61, 50), 0xFFFFFFu);

  ClearTarget();
  DrawCircleAt(50, 50, 10, PackColor(255, 0, 0), 0);
  EXPECT_EQ(KitTestPixel(50, 50), 0u);
  EXPECT_EQ(KitTestPixel(55, 50), 0u);
  for (auto [x, y] : {std::pair{60, 50}, {40, 50}, {50, 40}, {50, 60}}) EXPECT_EQ(KitTestPixel(x, y), 0xFF0000u);
  // The rim is closed: every row of the disc has its two ends lit, nothing outside.
  for (int y = 40; y <= 60; y++) {
    int first = -1, last = -1;
    for (int x = 0; x < 100; x++)
      if (KitTestPixel(x, y)) {
        if (first < 0) first = x;
        last = x;
      }
    const int dy = y - 50;
    const int half = static_cast<int>(std::floor(std::sqrt(100.0 - dy * dy)));
    EXPECT_EQ(first, 50 - half) << "row " << y;
    EXPECT_EQ(last, 50 + half) << "row " << y;
  }
}

TEST_F(KitRaster, SegmentsIncludeBothEndsAndClipPerPixel) {
  struct Case {
    int x1, y1, x2, y2;
  } cases[] = {
      {10, 10, 10, 10},     {10, 10, 20, 13},   {20, 13, 10, 10}, {5, 100, 8, 40},
      {64, 450, 174, 400},  {448, 450, 90, 31}, {-100, 5, 900, 5}, {5, -100, 5, 900},
      {-30, -20, 830, 540}, {799, 0, 0, 511},   {-90000, 70000, 95000, -60000}, {-5000, 100, -10, 100000},
  };
  for (const Case& c : cases) {
    ClearTarget();
    DrawSegment(c.x1, c.y1, c.x2, c.y2, PackColor(255, 255, 255), 1);
    EXPECT_EQ(LitPixels(), ReferenceSegment(c.x1, c.y1, c.x2, c.y2))
        << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    if (OnScreen(c.x1, c.y1)) {
      EXPECT_EQ(KitTestPixel(c.x1, c.y1), 0xFFFFFFu);
    }
    if (OnScreen(c.x2, c.y2)) {
      EXPECT_EQ(KitTestPixel(c.x2, c.y2), 0xFFFFFFu);
    }
  }
}

TEST_F(KitRaster, SegmentsFromTheFarEndsOfTheIntRange) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  Pixels diagonal, flat, steep;
  for (int k = 0; k < kScreenHeight; k++) diagonal.insert({k, k});
  // The minor step comes half way along, which here is exactly at x 0 (or y 0).
  for (int x = 1; x < kScreenWidth; x++) flat.insert({x, 300});
  flat.insert({0, 301});
  for (int y = 0; y < kScreenHeight; y++) steep.insert({401, y});
  struct Case {
    int x1, y1, x2, y2;
    const Pixels* expected;
  } cases[] = {
      {kMin + 1, kMin + 1, kMax, kMax, &diagonal},
      {kMax, 300, kMin + 1, 301, &flat},
      {400, kMin + 1, 401, kMax, &steep},
  };
  for (const Case& c : cases) {
    ClearTarget();
    DrawSegment(c.x1, c.y1, c.x2, c.y2, PackColor(255, 255, 255), 1);
    EXPECT_EQ(LitPixels(), *c.expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
  ClearTarget();
  DrawSegment(kMin, kMin, kMax, kMin, PackColor(255, 255, 255), 1);
  DrawSegment(kMin, kMax, kMin, kMin, PackColor(255, 255, 255), 1);
  EXPECT_TRUE(LitPixels().empty());
}

// A 4 x 2 image, red with a green right-hand column, for the rotation cases.
class KitRotated : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ClearTarget();
    dir.Write("marked.png", PngBytes(4, 2, {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFF00FF00u,
                                            0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFF00FF00u}));
    marked = LoadImageFile((dir.path() + "/marked.png").c_str(), 0);
    ASSERT_GT(marked, 0);
  }
  TempDir dir;
  int marked = 0;
};

TEST_F(KitRotated, UnturnedAtScaleOneMatchesPlainDrawing) {
  for (auto [w, h] : {std::pair{32, 32}, {96, 96}, {16, 32}, {5, 3}}) {
    const int img = KitTestMakeImage(w, h, 0xFF00FFFFu);
    ClearTarget();
    DrawImage(300 - w / 2, 200 - h / 2, img, 1);
    const Pixels plain = LitPixels();
    ClearTarget();
    DrawImageRotated(300, 200, 1.0, 0.0, img, 1, 0);
    if (w % 2 == 0 && h % 2 == 0) {
      EXPECT_EQ(LitPixels(), plain) << w << "x" << h;
    }
    EXPECT_EQ(LitPixels().size(), static_cast<size_t>(w * h)) << w << "x" << h;
  }
}

TEST_F(KitRotated, CentreScaleAndDirection) {
  const double quarter = std::acos(-1.0) / 2;
  struct Case {
    double scale, angle;
    int mirror;
    int left, top, right, bottom;  // the lit box, inclusive; every pixel in it is lit
    Pixels green;
  } cases[] = {
      {1.0, 0.0, 0, 98, 99, 101, 100, {{101, 99}, {101, 100}}},
      {1.0, quarter, 0, 99, 98, 100, 101, {{99, 101}, {100, 101}}},    // clockwise: the right side comes below
      {1.0, -quarter, 0, 99, 98, 100, 101, {{99, 98}, {100, 98}}},     // anticlockwise: above
      {1.0, 2 * quarter, 0, 98, 99, 101, 100, {{98, 99}, {98, 100}}},
      {2.0, 0.0, 0, 96, 98, 103, 101, {{102, 98}, {103, 98}, {102, 99}, {103, 99},
                                       {102, 100}, {103, 100}, {102, 101}, {103, 101}}},
      {1.0, 0.0, 1, 98, 99, 101, 100, {{98, 99}, {98, 100}}},          // mirrored: green on the left
      {2.0, quarter, 1, 98, 96, 101, 103, {{98, 96}, {99, 96}, {100, 96}, {101, 96},
                                           {98, 97}, {99, 97}, {100, 97}, {101, 97}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " angle " << c.angle << " mirror " << c.mirror);
    ClearTarget();
    DrawImageRotated(100, 100, c.scale, c.angle, marked, 1, c.mirror);
    Pixels box, green;
    for (int y = c.top; y <= c.bottom; y++)
      for (int x = c.left; x <= c.right; x++) box.insert({x, y});
    EXPECT_EQ(LitPixels(), box);
    for (auto [x, y] : box)
      if (KitTestPixel(x, y) == 0x00FF00u) green.insert({x, y});
    EXPECT_EQ(green, c.green);
  }
}

TEST_F(KitRotated, NothingForNonPositiveScaleAndClippedAtTheEdges) {
  // A subnormal scale's reciprocal is infinite: nothing to draw either.
  for (double scale : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), 1e-310,
                       std::numeric_limits<double>::denorm_min()}) {
    DrawImageRotated(100, 100, scale, 0.3, marked, 1, 0);
    EXPECT_TRUE(LitPixels().empty()) << scale;
  }
  const int big = KitTestMakeImage(96, 96, 0xFFFFFFFFu);
  DrawImageRotated(0, 0, 1.0, 0.0, big, 1, 0);
  EXPECT_EQ(LitPixels().size(), 48u * 48u);
  ClearTarget();
  DrawImageRotated(799, 511, 2.0, 0.7, big, 1, 0);
  DrawImageRotated(-2147483647, 2147483647, 1e300, 1.0, big, 1, 0);
  EXPECT_FALSE(LitPixels().empty());
  ClearTarget();
  DrawImageRotated(400, 256, 1e-300, 1.0, big, 1, 0);
  EXPECT_TRUE(LitPixels().empty());
}

// A sprite with lopsided empty margins, turned, scaled and mirrored, must look exactly like its
// mirror image drawn unmirrored: the columns skipped as empty are the mirrored ones.
TEST_F(KitRotated, MirroredMatchesAMirroredCopy) {
  const int w = 20, h = 12;
  std::vector<std::uint32_t> px(static_cast<size_t>(w * h), 0), flipped(px.size(), 0);
  for (int y = 1; y < h - 4; y++)
    for (int x = 2; x < 9 + y; x++) px[static_cast<size_t>(y * w + x)] = 0xFF000000u | (0x10305u * (x + 7 * y));
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) flipped[static_cast<size_t>(y * w + x)] = px[static_cast<size_t>(y * w + (w - 1 - x))];
  auto load = [&](const char* name, const std::vector<std::uint32_t>& argb) {
    dir.Write(name, PngBytes(w, h, argb));
    return LoadImageFile((dir.path() + "/" + name).c_str(), 0);
  };
  const int sprite = load("sprite.png", px), mirrored = load("mirrored.png", flipped);
  for (double angle : {0.0, 0.4, -1.3, 2.9})
    for (double scale : {1.0, 2.7, 0.6}) {
      SCOPED_TRACE(testing::Message() << "angle " << angle << " scale " << scale);
      ClearTarget();
      DrawImageRotated(300, 200, scale, angle, sprite, 1, 1);
      const std::vector<std::uint32_t> first(KitTestBackBuffer(), KitTestBackBuffer() + kScreenWidth * kScreenHeight);
      ClearTarget();
      DrawImageRotated(300, 200, scale, angle, mirrored, 1, 0);
      EXPECT_TRUE(std::equal(first.begin(), first.end(), KitTestBackBuffer()));
      EXPECT_FALSE(LitPixels().empty());
    }
}

// Images whose rows hold runs of every kind the loader makes: solid stretches, stretches broken
// by black gaps shorter and longer than a run may bridge, soft edges, and lone pixels; each
// drawn keyed and unkeyed, whole and cut at every edge, over a patterned background, against
// a pixel-by-pixel blit.
TEST_F(KitRaster, RunsMatchAPlainPerPixelBlit) {
  const int w = 61, h = 9;
  // Row by row: where the gaps fall, so that runs start and end at odd columns and vector widths.
  const int gapAt[h][3] = {{-1, -1, -1}, {3, 20, 40}, {8, 9, 10}, {1, 17, 35}, {0, 30, 60},
                           {5, 22, 39}, {16, 33, 50}, {-1, -1, -1}, {29, 30, 31}};
  const int gapLength[h] = {0, 15, 1, 16, 17, 40, 2, 0, 3};
  std::vector<std::uint32_t> opaque(static_cast<size_t>(w * h)), soft(opaque.size());
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      bool gap = y == 7 && x % 2 == 1;  // lone pixels
      for (int g : gapAt[y]) gap = gap || (g >= 0 && x >= g && x < g + gapLength[y]);
      const std::uint32_t rgb = gap ? 0 : 0x010101u * static_cast<std::uint32_t>(1 + (x * 7 + y * 13) % 250);
      opaque[static_cast<size_t>(y * w + x)] = 0xFF000000u | rgb;
      // Soft at the ends of every stretch and in every fifth column; transparent in the gaps.
      const bool edge = x == 0 || x == w - 1 || x % 5 == 0;
      const std::uint32_t alpha = gap ? (x % 3 == 0 ? 0x80u : 0u) : edge ? 40u + static_cast<std::uint32_t>(x) : 255u;
      soft[static_cast<size_t>(y * w + x)] = (alpha << 24) | rgb;
    }
  auto background = [](int x, int y) { return 0x010203u * static_cast<std::uint32_t>((x * 3 + y * 5) % 80); };
  auto blend = [](std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const std::uint32_t c = ((s >> shift) & 255u) * a + ((d >> shift) & 255u) * (255 - a);
      out |= ((c + 127) / 255) << shift;
    }
    return out;
  };
  std::vector<std::uint32_t> pattern(static_cast<size_t>(kScreenWidth * kScreenHeight));
  for (int sy = 0; sy < kScreenHeight; sy++)
    for (int sx = 0; sx < kScreenWidth; sx++)
      pattern[static_cast<size_t>(sy * kScreenWidth + sx)] = 0xFF000000u | background(sx, sy);
  dir.Write("pattern.png", PngBytes(kScreenWidth, kScreenHeight, pattern));
  const int patternImage = LoadImageFile((dir.path() + "/pattern.png").c_str(), 0);
  ASSERT_GT(patternImage, 0);
  const std::vector<std::uint32_t>* sources[] = {&opaque, &soft};
  for (const auto* source : sources) {
    dir.Write("runs.png", PngBytes(w, h, *source));
    const int image = LoadImageFile((dir.path() + "/runs.png").c_str(), 0);
    ASSERT_GT(image, 0);
    for (int keyed : {1, 0})
      for (auto [x, y] : {std::pair{300, 200}, {-1, 3}, {-17, -4}, {-40, 100}, {760, 505}, {745, -8}, {739, 0}}) {
        SCOPED_TRACE(testing::Message() << (source == &soft ? "soft" : "opaque") << " keyed " << keyed << " at "
                                        << x << "," << y);
        std::vector<std::uint32_t> screen(pattern);
        for (std::uint32_t& p : screen) p &= 0xFFFFFFu;
        DrawImage(0, 0, patternImage, 0);
        for (int sy = 0; sy < h; sy++)
          for (int sx = 0; sx < w; sx++) {
            const int dx = x + sx, dy = y + sy;
            if (dx < 0 || dx >= kScreenWidth || dy < 0 || dy >= kScreenHeight) continue;
            const std::uint32_t s = (*source)[static_cast<size_t>(sy * w + sx)];
            std::uint32_t& d = screen[static_cast<size_t>(dy * kScreenWidth + dx)];
            if (!keyed)
              d = (source == &soft && (s & 0xFFFFFFu) == 0) ? 0 : s & 0xFFFFFFu;
            else if ((s & 0xFFFFFFu) != 0 && (s >> 24) != 0)
              d = blend(s, d);
          }
        DrawImage(x, y, image, keyed);
        int differing = 0;
        for (int i = 0; i < kScreenWidth * kScreenHeight; i++) differing += KitTestBackBuffer()[i] != screen[static_cast<size_t>(i)];
        EXPECT_EQ(differing, 0);
      }
    ReleaseImage(image);
  }
}

// Keyed, a turned image skips the columns whose source points fall outside its visible box;
// that must never hide a pixel that shows. Over black, keyed and unkeyed drawing of an image
// without alpha then look the same, whatever the turn, scale, mirroring and clipping. Odd
// sizes put quarter-turned source points exactly on the edges of the visible box.
TEST_F(KitRotated, SkippingTheEmptyMarginsHidesNothing) {
  const double quarter = std::acos(-1.0) / 2;
  struct Sprite {
    int w, h, left, top, right, bottom;  // the visible box inside black margins
  } sprites[] = {{21, 41, 0, 11, 21, 40}, {33, 31, 7, 7, 33, 30}, {19, 42, 7, 10, 19, 41}, {32, 32, 3, 5, 29, 30}};
  // The pixels within reach of a draw centred at (x, y): these sprites at these scales turned
  // any way reach less than 60 pixels from their centre.
  auto around = [](int x, int y) {
    std::vector<std::uint32_t> pixels;
    for (int py = std::max(0, y - 60); py < std::min(kScreenHeight, y + 60); py++)
      for (int px = std::max(0, x - 60); px < std::min(kScreenWidth, x + 60); px++) pixels.push_back(KitTestPixel(px, py));
    return pixels;
  };
  for (const Sprite& sp : sprites) {
    std::vector<std::uint32_t> px(static_cast<size_t>(sp.w * sp.h), 0xFF000000u);
    for (int y = sp.top; y < sp.bottom; y++)
      for (int x = sp.left; x < sp.right; x++)
        px[static_cast<size_t>(y * sp.w + x)] = 0xFF000000u | (0x10305u * static_cast<std::uint32_t>(1 + x + 7 * y));
    dir.Write("margins.png", PngBytes(sp.w, sp.h, px));
    const int image = LoadImageFile((dir.path() + "/margins.png").c_str(), 0);
    ASSERT_GT(image, 0);
    for (double angle : {0.0, quarter, 2 * quarter, 3 * quarter, -quarter, 3.14 / 180, 0.7, -2.2})
      for (double scale : {1.0, 2.0, 0.5, 1.3})
        for (int mirror : {0, 1})
          for (auto [x, y] : {std::pair{400, 250}, {3, 2}, {798, 509}}) {
            SCOPED_TRACE(testing::Message() << sp.w << "x" << sp.h << " angle " << angle << " scale " << scale
                                            << " mirror " << mirror << " at " << x << "," << y);
            ClearTarget();
            DrawImageRotated(x, y, scale, angle, image, 0, mirror);
            const std::vector<std::uint32_t> unkeyed = around(x, y);
            ClearTarget();
            DrawImageRotated(x, y, scale, angle, image, 1, mirror);
            EXPECT_TRUE(around(x, y) == unkeyed);
          }
    ReleaseImage(image);
  }
}
