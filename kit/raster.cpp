// Drawing into the back buffer: images (plain and rotated), segments and discs.
// Everything here runs every frame, so nothing allocates.
#include <algorithm>
#include <cmath>
#include <utility>

#include "internal.h"

namespace kit {

std::uint32_t gBackBuffer[kScreenWidth * kScreenHeight];

namespace {

// Per channel round((s * a + d * (255 - a)) / 255), red and blue side by side in one word:
// t = v + 128, (t + t / 256) / 256 is that rounding, exactly, for every v up to 255 * 255. So
// alpha 255 gives the source and alpha 0 the destination, exactly.
inline std::uint32_t Blend(std::uint32_t src, std::uint32_t dst) {
  const std::uint32_t a = src >> 24, na = 255 - a;
  std::uint32_t rb = (src & 0xFF00FFu) * a + (dst & 0xFF00FFu) * na + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  std::uint32_t g = ((src >> 8) & 255u) * a + ((dst >> 8) & 255u) * na + 0x80u;
  g = (g + (g >> 8)) >> 8;
  return rb | (g << 8);
}

// Black is transparent.
inline std::uint32_t Key(std::uint32_t src, std::uint32_t dst) {
  const std::uint32_t rgb = src & 0xFFFFFFu;
  return rgb != 0 ? rgb : dst;
}

// How one source pixel lands on the back buffer: copied as it is (transparent flag 0); black
// skipped (images without alpha); or blended by its alpha (images with alpha, whose black
// pixels were made fully transparent when they were loaded).
enum class Blit { Copy, Keyed, Blended };

template <Blit mode>
inline void PutPixel(std::uint32_t& dst, std::uint32_t src) {
  if constexpr (mode == Blit::Copy) {
    dst = src & 0xFFFFFFu;
  } else if constexpr (mode == Blit::Keyed) {
    dst = Key(src, dst);
  } else {
    // Most pixels of a sprite are wholly opaque or wholly clear: those skip the arithmetic.
    const std::uint32_t a = src >> 24;
    if (a == 255)
      dst = src & 0xFFFFFFu;
    else if (a != 0)
      dst = Blend(src, dst);
  }
}

// Whole stretches of a row without branches, so that they vectorize. Inlined into the AVX2
// clone of their caller, which is chosen once per image and not once per row.
[[gnu::always_inline]] inline void CopyRow(const std::uint32_t* __restrict from, std::uint32_t* __restrict to,
                                           long long count) {
  for (long long i = 0; i < count; i++) to[i] = from[i] & 0xFFFFFFu;
}

[[gnu::always_inline]] inline void KeyedRow(const std::uint32_t* __restrict from, std::uint32_t* __restrict to,
                                            long long count) {
  for (long long i = 0; i < count; i++) to[i] = Key(from[i], to[i]);
}

[[gnu::always_inline]] inline void BlendedRow(const std::uint32_t* __restrict from, std::uint32_t* __restrict to,
                                              long long count) {
  for (long long i = 0; i < count; i++) to[i] = Blend(from[i], to[i]);
}

// Rows [top, bottom) of the screen from an image whose top left corner is at (x, y), already
// clipped to the screen's rows: keyed, each row's runs as they were made at load; unkeyed, the
// whole row copied.
__attribute__((target_clones("avx2", "default")))
void DrawRows(const Image& image, long long x, long long y, long long top, long long bottom, bool keyed) {
  const std::uint32_t* pixels = image.pixels.data();
  const Run* runs = image.runs.data();
  const std::int32_t* rowRuns = image.rowRuns.data();
  const long long width = image.width;
  for (long long row = top; row < bottom; row++) {
    const long long sourceRow = row - y;
    const std::uint32_t* src = pixels + sourceRow * width;
    std::uint32_t* dst = &gBackBuffer[row * kScreenWidth];
    if (!keyed) {
      const long long left = std::max(0LL, x), right = std::min<long long>(kScreenWidth, x + width);
      if (left < right) CopyRow(src + (left - x), dst + left, right - left);
      continue;
    }
    for (std::int32_t r = rowRuns[sourceRow], end = rowRuns[sourceRow + 1]; r < end; r++) {
      const Run run = runs[r];
      const long long left = std::max(0LL, x + run.from), right = std::min<long long>(kScreenWidth, x + run.to);
      if (left >= right) continue;
      const std::uint32_t* from = src + (left - x);
      switch (run.kind) {
        case RunKind::Copy: CopyRow(from, dst + left, right - left); break;
        case RunKind::Keyed: KeyedRow(from, dst + left, right - left); break;
        case RunKind::Blended: BlendedRow(from, dst + left, right - left); break;
      }
    }
  }
}

inline void PutPixelAs(Blit mode, std::uint32_t& dst, std::uint32_t src) {
  switch (mode) {
    case Blit::Copy: PutPixel<Blit::Copy>(dst, src); break;
    case Blit::Keyed: PutPixel<Blit::Keyed>(dst, src); break;
    case Blit::Blended: PutPixel<Blit::Blended>(dst, src); break;
  }
}

// The source position of a turned image in 32.32 fixed point: u along the image's columns, v
// along its rows, at a back-buffer column and stepped from there along the back-buffer row.
struct TurnedWalk {
  std::int64_t u, v, stepU, stepV;

  TurnedWalk At(long long columns) const { return {u + columns * stepU, v + columns * stepV, stepU, stepV}; }
  // Whether the position lies in the source box [left, right) x [top, bottom).
  bool Inside(std::int64_t left, std::int64_t right, std::int64_t top, std::int64_t bottom) const {
    const std::int64_t sx = u >> 32, sy = v >> 32;
    return sx >= left && sx < right && sy >= top && sy < bottom;
  }
};

// Columns of a walk that all lie on the image: no test per pixel. Mirrored, column sx reads
// width - 1 - sx, which is (sx ^ all ones) + width.
template <Blit mode>
void DrawTurnedRow(TurnedWalk walk, const std::uint32_t* pixels, std::uint64_t width, std::uint64_t flip,
                   std::uint64_t flipBase, std::uint32_t* dst, long long count) {
  std::int64_t u = walk.u, v = walk.v;
  for (long long i = 0; i < count; i++, u += walk.stepU, v += walk.stepV) {
    const std::uint64_t sx = static_cast<std::uint64_t>(u >> 32), sy = static_cast<std::uint64_t>(v >> 32);
    PutPixel<mode>(dst[i], pixels[sy * width + (sx ^ flip) + flipBase]);
  }
}

// llround for |x| < 2^62, without the library call: x minus its truncation is exact.
inline std::int64_t RoundHalfAway(double x) {
  std::int64_t i = static_cast<std::int64_t>(x);
  const double rest = x - static_cast<double>(i);
  if (rest >= 0.5) i++;
  if (rest <= -0.5) i--;
  return i;
}

inline void PutColor(long long x, long long y, std::uint32_t color) {
  if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight)
    gBackBuffer[y * kScreenWidth + x] = color & 0xFFFFFFu;
}

// A step along a row with its reciprocal, taken once per draw.
struct Slope {
  double d, reciprocal;
};

// Whether q is well inside (whole, whole + 1): then a quotient within a few units of its last
// place lies there too and rounds down and up alike.
inline bool ClearOfWholes(double q, double whole) {
  return std::fabs(q) < 1e6 && q - whole > 1e-6 && q - whole < 1 - 1e-6;
}

// Narrows [from, to) to the columns col where lo <= a + col * d < hi may hold, with a column to
// spare on either side. The quotients are taken as products with 1 / d where that rounds the
// same as the division; the division decides the rest.
void NarrowColumns(double a, Slope slope, double lo, double hi, int& from, int& to) {
  const double d = slope.d;
  if (d == 0.0) {
    if (!(a >= lo && a < hi)) to = from;
    return;
  }
  const double q1 = (lo - a) * slope.reciprocal, q2 = (hi - a) * slope.reciprocal;
  const double low = d > 0 ? q1 : q2, high = d > 0 ? q2 : q1;
  double first = std::floor(low), last = std::ceil(high);
  if (!ClearOfWholes(low, first) || !ClearOfWholes(high, last - 1)) {
    first = (lo - a) / d;
    last = (hi - a) / d;
    if (first > last) std::swap(first, last);
    first = std::floor(first);
    last = std::ceil(last);
  }
  first = std::clamp(first - 1, static_cast<double>(from), static_cast<double>(to));
  last = std::clamp(last + 2, static_cast<double>(from), static_cast<double>(to));
  from = static_cast<int>(first);
  to = static_cast<int>(last);
}

// Half the width of the disc's row dy: the largest d with d*d + dy*dy <= r*r, or -1 when the
// row lies outside the disc.
long long DiscHalfWidth(long long r, long long dy) {
  const long long rest = r * r - dy * dy;
  if (rest < 0) return -1;
  long long d = static_cast<long long>(std::sqrt(static_cast<double>(rest)));
  while (d > 0 && d * d > rest) d--;
  while ((d + 1) * (d + 1) <= rest) d++;
  return d;
}

}  // namespace
}  // namespace kit

using namespace kit;

KitColor PackColor(int r, int g, int b) {
  return ((static_cast<KitColor>(r) & 255u) << 16) | ((static_cast<KitColor>(g) & 255u) << 8) |
         (static_cast<KitColor>(b) & 255u);
}

int DrawImage(int x, int y, int handle, int transparent) {
  if (gSettings.logCalls) {
    KitCall call = MakeCall(KitOp::DrawImage);
    call.handle = handle;
    call.x = x;
    call.y = y;
    call.type = transparent;
    LogCall(call);
  }

  const Image* image = gImages.Get(handle);
  if (!image) return -1;
  const bool keyed = transparent != 0;
  // Keyed, only the rows that hold anything visible need visiting.
  const long long rowsFrom = keyed ? image->contentTop : 0, rowsTo = keyed ? image->contentBottom : image->height;
  const long long top = std::max<long long>(0, 1LL * y + rowsFrom);
  const long long bottom = std::min<long long>(kScreenHeight, 1LL * y + rowsTo);
  if (top < bottom) DrawRows(*image, x, y, top, bottom, keyed);
  return 0;
}

// Inverse mapping: every back-buffer pixel in the turned image's bounding box samples the source
// pixel under its centre. Screen y points down, so a positive angle turns clockwise.
int DrawImageRotated(int x, int y, double scale, double angle, int handle, int transparent, int mirror) {
  if (gSettings.logCalls) {
    KitCall call = MakeCall(KitOp::DrawImageRotated);
    call.handle = handle;
    call.x = x;
    call.y = y;
    call.scale = scale;
    call.angle = angle;
    call.type = transparent;
    LogCall(call);
  }

  const Image* image = gImages.Get(handle);
  if (!image) return -1;
  // A scale so small that its reciprocal is not finite (a subnormal) draws nothing, as 0 does.
  const double inv = 1.0 / scale;
  if (!(scale > 0.0) || !std::isfinite(scale) || !std::isfinite(inv) || !std::isfinite(angle)) return 0;
  const double c = std::cos(angle), s = std::sin(angle);
  const double halfW = image->width * 0.5, halfH = image->height * 0.5;
  const double extentX = (std::fabs(halfW * c) + std::fabs(halfH * s)) * scale;
  const double extentY = (std::fabs(halfW * s) + std::fabs(halfH * c)) * scale;
  const double boxLeft = std::clamp(std::floor(x - extentX), 0.0, double{kScreenWidth});
  const double boxRight = std::clamp(std::ceil(x + extentX) + 1, 0.0, double{kScreenWidth});
  const double boxTop = std::clamp(std::floor(y - extentY), 0.0, double{kScreenHeight});
  const double boxBottom = std::clamp(std::ceil(y + extentY) + 1, 0.0, double{kScreenHeight});
  const int left = static_cast<int>(boxLeft), right = static_cast<int>(boxRight);
  const int top = static_cast<int>(boxTop), bottom = static_cast<int>(boxBottom);

  const bool keyed = transparent != 0;
  const Blit mode = !keyed ? Blit::Copy : image->opaque ? Blit::Keyed : Blit::Blended;
  const double w = image->width, h = image->height;
  // The source box whose points can show: keyed, the box of the visible pixels (mirrored, its
  // columns read from the other side); else the whole image.
  const std::int64_t shownLeft = keyed ? (mirror ? image->width - image->contentRight : image->contentLeft) : 0;
  const std::int64_t shownRight = keyed ? (mirror ? image->width - image->contentLeft : image->contentRight) : image->width;
  const std::int64_t shownTop = keyed ? image->contentTop : 0, shownBottom = keyed ? image->contentBottom : image->height;
  if (shownLeft >= shownRight || shownTop >= shownBottom) return 0;
  // Keyed, only the rows where that box can come: the screen v of a source point (su, sv)
  // measured from the image's centre is (su * s + sv * c) * scale. A row to spare either side.
  int firstRow = top, endRow = bottom;
  if (keyed) {
    double lowest = INFINITY, highest = -INFINITY;
    for (const double su : {shownLeft - halfW, shownRight - halfW})
      for (const double sv : {shownTop - halfH, shownBottom - halfH}) {
        lowest = std::min(lowest, (su * s + sv * c) * scale);
        highest = std::max(highest, (su * s + sv * c) * scale);
      }
    firstRow = static_cast<int>(std::clamp(std::floor(y - 0.5 + lowest) - 1, boxTop, boxBottom));
    endRow = static_cast<int>(std::clamp(std::ceil(y - 0.5 + highest) + 2, boxTop, boxBottom));
  }
  // Locals, so that the stores into the buffer cannot make the compiler reload them.
  const std::uint64_t width = static_cast<std::uint64_t>(image->width);
  const std::uint32_t* pixels = image->pixels.data();
  const std::uint64_t flip = mirror ? ~std::uint64_t{0} : 0, flipBase = mirror ? width : 0;
  // Along a row the source point moves by (du, dv) per column; in fixed point when every step of
  // the row stays inside 64 bits.
  const double du = c * inv, dv = -s * inv;
  const Slope alongU{du, 1.0 / du}, alongV{dv, 1.0 / dv};
  constexpr double kOne = 4294967296.0;
  constexpr double kLimit = 1073741824.0;
  const bool stepsFit = std::fabs(du) < kLimit && std::fabs(dv) < kLimit;
  const std::int64_t stepU = stepsFit ? RoundHalfAway(du * kOne) : 0, stepV = stepsFit ? RoundHalfAway(dv * kOne) : 0;
  for (int row = firstRow; row < endRow; row++) {
    const double v = row + 0.5 - y;
    // Skip the columns where the source point is off the image.
    int from = left, to = right;
    NarrowColumns(((0.5 - x) * c + v * s) * inv + halfW, alongU, 0.0, w, from, to);
    NarrowColumns((v * c - (0.5 - x) * s) * inv + halfH, alongV, 0.0, h, from, to);
    if (from >= to) continue;
    // Source position in 32.32 fixed point, from the first column on the image and not the
    // first visible one, so that which pixels are sampled never depends on the skipping. Exact
    // wherever the doubles are (unturned, quarter turns, power-of-two scales), within 2^-32 of
    // them elsewhere.
    const double u0 = from + 0.5 - x;
    const double su0 = (u0 * c + v * s) * inv + halfW, sv0 = (v * c - u0 * s) * inv + halfH;
    const double span = to - from;
    if (stepsFit && std::fabs(su0) + span * std::fabs(du) < kLimit && std::fabs(sv0) + span * std::fabs(dv) < kLimit) {
      const TurnedWalk walk{RoundHalfAway(su0 * kOne), RoundHalfAway(sv0 * kOne), stepU, stepV};
      // The columns inside the box are one stretch, since the point moves in a straight line:
      // trimmed from both ends, they need no test per pixel.
      long long first = 0, last = to - from;
      while (first < last && !walk.At(first).Inside(shownLeft, shownRight, shownTop, shownBottom)) first++;
      while (last > first && !walk.At(last - 1).Inside(shownLeft, shownRight, shownTop, shownBottom)) last--;
      if (first == last) continue;
      std::uint32_t* dst = &gBackBuffer[row * kScreenWidth + from + first];
      const TurnedWalk start = walk.At(first);
      switch (mode) {
        case Blit::Copy: DrawTurnedRow<Blit::Copy>(start, pixels, width, flip, flipBase, dst, last - first); break;
        case Blit::Keyed: DrawTurnedRow<Blit::Keyed>(start, pixels, width, flip, flipBase, dst, last - first); break;
        case Blit::Blended:
          DrawTurnedRow<Blit::Blended>(start, pixels, width, flip, flipBase, dst, last - first);
          break;
      }
      continue;
    }
    for (int col = from; col < to; col++) {
      const double u = col + 0.5 - x;
      const double su = (u * c + v * s) * inv + halfW;
      const double sv = (v * c - u * s) * inv + halfH;
      if (!(su >= 0.0 && su < w && sv >= 0.0 && sv < h)) continue;
      int sx = static_cast<int>(su);
      const int sy = static_cast<int>(sv);
      if (mirror) sx = image->width - 1 - sx;
      PutPixelAs(mode, gBackBuffer[row * kScreenWidth + col], image->pixels[static_cast<size_t>(sy) * image->width + sx]);
    }
  }
  return 0;
}

// Bresenham's line in closed form: along the major axis, step i puts the minor coordinate at
// i * minor / major rounded half up. Only the steps inside the buffer's major range are visited,
// so end points far outside cost nothing, and 128-bit products cannot overflow.
int DrawSegment(int x1, int y1, int x2, int y2, KitColor color, int thickness) {
  if (gSettings.logCalls) {
    KitCall call = MakeCall(KitOp::DrawSegment);
    call.x = x1;
    call.y = y1;
    call.x2 = x2;
    call.y2 = y2;
    call.color = color;
    call.type = thickness;
    LogCall(call);
  }

  const long long dx = 1LL * x2 - x1, dy = 1LL * y2 - y1;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const long long major = xMajor ? std::llabs(dx) : std::llabs(dy);
  const long long minor = xMajor ? std::llabs(dy) : std::llabs(dx);
  const long long majorStart = xMajor ? x1 : y1, minorStart = xMajor ? y1 : x1;
  const int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const long long majorLimit = xMajor ? kScreenWidth : kScreenHeight;

  // Steps i whose major coordinate majorStart + i * majorStep lies in [0, majorLimit).
  long long first, last;
  if (majorStep > 0) {
    first = -majorStart;
    last = majorLimit - 1 - majorStart;
  } else {
    first = majorStart - (majorLimit - 1);
    last = majorStart;
  }
  first = std::max(first, 0LL);
  last = std::min(last, major);
  for (long long i = first; i <= last; i++) {
    long long offset = 0;
    if (major > 0) {
      const unsigned __int128 num = static_cast<unsigned __int128>(2 * i) * minor + major;
      offset = static_cast<long long>(num / (2 * static_cast<unsigned __int128>(major)));
    }
    const long long a = majorStart + i * majorStep, b = minorStart + offset * minorStep;
    if (xMajor)
      PutColor(a, b, color);
    else
      PutColor(b, a, color);
  }
  return 0;
}

// A disc of the pixels whose centres lie within r of (cx, cy); with fill 0 only its rim: the
// pixels of the disc with a neighbour outside it.
int DrawCircleAt(int cx, int cy, int radius, KitColor color, int fill) {
  if (gSettings.logCalls) {
    KitCall call = MakeCall(KitOp::DrawCircle);
    call.x = cx;
    call.y = cy;
    call.x2 = radius;
    call.color = color;
    call.type = fill;
    LogCall(call);
  }

  if (radius < 0) return 0;
  const long long r = radius;
  const std::uint32_t rgb = color & 0xFFFFFFu;
  const long long top = std::max<long long>(0, cy - r), bottom = std::min<long long>(kScreenHeight - 1, cy + r);
  for (long long row = top; row <= bottom; row++) {
    const long long dy = row - cy;
    const long long half = DiscHalfWidth(r, dy);
    if (half < 0) continue;
    std::uint32_t* line = &gBackBuffer[row * kScreenWidth];
    auto span = [&](long long from, long long to) {
      from = std::max(from, 0LL);
      to = std::min(to, static_cast<long long>(kScreenWidth - 1));
      for (long long col = from; col <= to; col++) line[col] = rgb;
    };
    if (fill) {
      span(cx - half, cx + half);
    } else {
      const long long inner = std::min({DiscHalfWidth(r, dy - 1), DiscHalfWidth(r, dy + 1), half - 1});
      span(cx - half, cx - inner - 1);
      span(cx + inner + 1, cx + half);
    }
  }
  return 0;
}
