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

// Whole rows without branches, so that they vectorize (with AVX2 where the processor has it).
__attribute__((target_clones("avx2", "default")))
void KeyedRow(const std::uint32_t* __restrict from, std::uint32_t* __restrict to, long long count) {
  for (long long i = 0; i < count; i++) to[i] = Key(from[i], to[i]);
}

__attribute__((target_clones("avx2", "default")))
void BlendedRow(const std::uint32_t* __restrict from, std::uint32_t* __restrict to, long long count) {
  for (long long i = 0; i < count; i++) to[i] = Blend(from[i], to[i]);
}

inline void PutPixelAs(Blit mode, std::uint32_t& dst, std::uint32_t src) {
  switch (mode) {
    case Blit::Copy: PutPixel<Blit::Copy>(dst, src); break;
    case Blit::Keyed: PutPixel<Blit::Keyed>(dst, src); break;
    case Blit::Blended: PutPixel<Blit::Blended>(dst, src); break;
  }
}

// One back-buffer row of a turned image: the source position in 32.32 fixed point, stepped
// along the row; columns whose position falls off the image are skipped.
struct TurnedRow {
  std::int64_t fu, fv, stepU, stepV;
  const std::uint32_t* pixels;
  std::uint64_t width, height, flip, flipBase;

  template <Blit mode>
  void Draw(std::uint32_t* dst, int count) const {
    std::int64_t u = fu, v = fv;
    for (int i = 0; i < count; i++, u += stepU, v += stepV, dst++) {
      const std::uint64_t sx = static_cast<std::uint64_t>(u >> 32), sy = static_cast<std::uint64_t>(v >> 32);
      if (sx >= width || sy >= height) continue;
      PutPixel<mode>(*dst, pixels[sy * width + (sx ^ flip) + flipBase]);
    }
  }
};

inline void PutColor(long long x, long long y, std::uint32_t color) {
  if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight)
    gBackBuffer[y * kScreenWidth + x] = color & 0xFFFFFFu;
}

// Narrows [from, to) to the columns col where lo <= a + col * d < hi may hold, with a column to
// spare on either side; the caller still tests every pixel exactly.
void NarrowColumns(double a, double d, double lo, double hi, int& from, int& to) {
  if (d == 0.0) {
    if (!(a >= lo && a < hi)) to = from;
    return;
  }
  double first = (lo - a) / d, last = (hi - a) / d;
  if (first > last) std::swap(first, last);
  first = std::clamp(std::floor(first) - 1, static_cast<double>(from), static_cast<double>(to));
  last = std::clamp(std::ceil(last) + 2, static_cast<double>(from), static_cast<double>(to));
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
  // Keyed, only the rows and columns that hold anything visible need visiting.
  const long long rowsFrom = keyed ? image->contentTop : 0, rowsTo = keyed ? image->contentBottom : image->height;
  const long long top = std::max<long long>(0, 1LL * y + rowsFrom);
  const long long bottom = std::min<long long>(kScreenHeight, 1LL * y + rowsTo);
  for (long long row = top; row < bottom; row++) {
    const size_t sourceRow = static_cast<size_t>(row - y);
    const long long spanFrom = keyed ? image->rowFrom[sourceRow] : 0;
    const long long spanTo = keyed ? image->rowTo[sourceRow] : image->width;
    const long long left = std::max<long long>(0, 1LL * x + spanFrom);
    const long long right = std::min<long long>(kScreenWidth, 1LL * x + spanTo);
    if (left >= right) continue;
    const std::uint32_t* src = &image->pixels[sourceRow * image->width + static_cast<size_t>(left - x)];
    std::uint32_t* dst = &gBackBuffer[row * kScreenWidth + left];
    if (keyed && image->opaque) {
      KeyedRow(src, dst, right - left);
      continue;
    }
    if (keyed)
      BlendedRow(src, dst, right - left);
    else
      for (long long col = left; col < right; col++) PutPixel<Blit::Copy>(*dst++, *src++);
  }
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
  if (!(scale > 0.0) || !std::isfinite(scale) || !std::isfinite(angle)) return 0;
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

  const double inv = 1.0 / scale;
  const bool keyed = transparent != 0;
  const Blit mode = !keyed ? Blit::Copy : image->opaque ? Blit::Keyed : Blit::Blended;
  const double w = image->width, h = image->height;
  // Keyed, source points outside the visible box show nothing, so their columns are skipped.
  // (Mirrored, the box's columns are read from the other side.)
  const double visibleLeft = mirror ? w - image->contentRight : image->contentLeft;
  const double visibleRight = mirror ? w - image->contentLeft : image->contentRight;
  const double visibleTop = image->contentTop, visibleBottom = image->contentBottom;
  // Locals, so that the stores into the buffer cannot make the compiler reload them.
  const std::uint64_t width = static_cast<std::uint64_t>(image->width);
  const std::uint64_t height = static_cast<std::uint64_t>(image->height);
  const std::uint32_t* pixels = image->pixels.data();
  // Mirrored, column sx reads width - 1 - sx, which is (sx ^ all ones) + width.
  const std::uint64_t flip = mirror ? ~std::uint64_t{0} : 0, flipBase = mirror ? width : 0;
  for (int row = top; row < bottom; row++) {
    const double v = row + 0.5 - y;
    // Along the row the source point moves linearly; skip the columns where it is off the image.
    int from = left, to = right;
    NarrowColumns(((0.5 - x) * c + v * s) * inv + halfW, c * inv, 0.0, w, from, to);
    NarrowColumns((v * c - (0.5 - x) * s) * inv + halfH, -s * inv, 0.0, h, from, to);
    if (from >= to) continue;
    // The fixed-point walk below starts at the first column on the image, wherever the visible
    // part begins, so that which pixels are sampled never depends on the skipping.
    const int start = from, end = to;
    if (keyed) {
      NarrowColumns(((0.5 - x) * c + v * s) * inv + halfW, c * inv, visibleLeft, visibleRight, from, to);
      NarrowColumns((v * c - (0.5 - x) * s) * inv + halfH, -s * inv, visibleTop, visibleBottom, from, to);
      if (from >= to) continue;
    }
    // Source position in 32.32 fixed point, stepped along the row. Exact wherever the doubles
    // are (unturned, quarter turns, power-of-two scales), within 2^-32 of them elsewhere.
    const double u0 = start + 0.5 - x;
    const double su0 = (u0 * c + v * s) * inv + halfW, sv0 = (v * c - u0 * s) * inv + halfH;
    const double du = c * inv, dv = -s * inv;
    constexpr double kOne = 4294967296.0;
    constexpr double kLimit = 1073741824.0;  // keeps every step of the row inside 64 bits
    const double span = end - start;
    if (std::fabs(su0) + span * std::fabs(du) < kLimit && std::fabs(sv0) + span * std::fabs(dv) < kLimit) {
      const std::int64_t stepU = std::llround(du * kOne), stepV = std::llround(dv * kOne);
      std::int64_t fu = std::llround(su0 * kOne) + (from - start) * stepU;
      std::int64_t fv = std::llround(sv0 * kOne) + (from - start) * stepV;
      std::uint32_t* dst = &gBackBuffer[row * kScreenWidth + from];
      const TurnedRow walk{fu, fv, stepU, stepV, pixels, width, height, flip, flipBase};
      switch (mode) {
        case Blit::Copy: walk.Draw<Blit::Copy>(dst, to - from); break;
        case Blit::Keyed: walk.Draw<Blit::Keyed>(dst, to - from); break;
        case Blit::Blended: walk.Draw<Blit::Blended>(dst, to - from); break;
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
