/*
 * Building blocks for the pictures: a seeded generator, coordinate hashes feeding lattice value
 * noise and its fractal sum, shapes as inside-test closures combined by capture, pixel coverage by
 * supersampling, and an exact Euclidean distance transform run over columns and then rows. Shapes
 * keep only their captured parameters, so they can be combined and tested in any order.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace art {

// Adds a fixed step to the state, then mixes the result with two xor-shift-multiply rounds. Equal
// seeds give equal sequences.
uint64_t Rng::Next() {
  uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
// Keeps the top 24 bits and divides by 2^24, so the result lies in [0, 1) and is exact in a float.
float Rng::Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ULL << 24); }
float Rng::Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
// Modulo over the hi - lo + 1 values. For (2, 4) the result is 2 + Next() % 3.
int Rng::Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }

float Hash2(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

// Interpolates the hashes at the four surrounding lattice corners. Wrapping corner indices by
// period makes the noise repeat: with period 4, corner 4 hashes like corner 0.
float ValueNoise(float x, float y, int period, uint32_t seed) {
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = x - ix, fy = y - iy;
  auto wrap = [period](int v) { return period > 0 ? ((v % period) + period) % period : v; };
  int x0 = wrap(ix), x1 = wrap(ix + 1), y0 = wrap(iy), y1 = wrap(iy + 1);
  // Smoothstep weights have zero slope at each corner, so cell borders leave no creases.
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = Hash2(x0, y0, seed), b = Hash2(x1, y0, seed), c = Hash2(x0, y1, seed), d = Hash2(x1, y1, seed);
  return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

float Fbm(float x, float y, float cell, int octaves, int tile, uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    // Each octave's period is the tile measured in that octave's cells, so all octaves repeat
    // together. Tile 64 gives period 4 at cell 16, then period 8 at cell 8.
    int period = tile > 0 ? std::max(1, static_cast<int>(std::lround(tile / cell))) : 0;
    sum += amp * ValueNoise(x / cell, y / cell, period, seed + o * 1013u);
    norm += amp;
    amp *= 0.5f;
    cell *= 0.5f;
    // Stops once cells shrink below half a pixel.
    if (cell < 0.5f) break;
  }
  // Dividing by the sum of the amplitudes actually used keeps the range the same however many
  // octaves ran.
  return sum / norm;
}

Shape Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}
Shape Ellipse(float cx, float cy, float rx, float ry) {
  return [=](float x, float y) {
    float u = (x - cx) / rx, v = (y - cy) / ry;
    return u * u + v * v <= 1;
  };
}
Shape Rect(float x0, float y0, float x1, float y1) {
  return [=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}
Shape RoundRect(float x0, float y0, float x1, float y1, float r) {
  return [=](float x, float y) {
    if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
    // Clamping into the rectangle shrunk by r finds the nearest corner-circle centre. Along the
    // straight sides the distance is zero; near a corner it must be within r.
    float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  };
}
Shape Poly(std::vector<Pt> pts) {
  return [pts = std::move(pts)](float x, float y) {
    bool in = false;
    // Even-odd crossing test. j trails i, so each edge is checked once and the last point joins
    // the first. The half-open y test skips horizontal edges and counts a shared vertex once.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      float xi = pts[i].first, yi = pts[i].second, xj = pts[j].first, yj = pts[j].second;
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  };
}
Shape MirrorPoly(std::vector<Pt> upper, float cy) {
  std::vector<Pt> all = upper;
  // Appends the upper points in reverse with y reflected, so the outline returns along the lower
  // half to its start.
  for (auto it = upper.rbegin(); it != upper.rend(); ++it) all.push_back({it->first, 2 * cy - it->second});
  return Poly(std::move(all));
}
Shape Capsule(float x0, float y0, float x1, float y1, float r) {
  return [=](float x, float y) {
    float dx = x1 - x0, dy = y1 - y0;
    float len2 = dx * dx + dy * dy;
    // Projects onto the segment, clamped to its ends. A zero-length segment uses its first end,
    // which gives a circle.
    float t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0f, 1.0f) : 0;
    float px = x0 + dx * t - x, py = y0 + dy * t - y;
    return px * px + py * py <= r * r;
  };
}
Shape Ring(float cx, float cy, float r0, float r1) {
  return [=](float x, float y) {
    float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d >= r0 * r0 && d <= r1 * r1;
  };
}
Shape Union(Shape a, Shape b) {
  return [=](float x, float y) { return a(x, y) || b(x, y); };
}
Shape Minus(Shape a, Shape b) {
  return [=](float x, float y) { return a(x, y) && !b(x, y); };
}
Shape Both(Shape a, Shape b) {
  return [=](float x, float y) { return a(x, y) && b(x, y); };
}
Shape MirrorY(Shape a, float cy) {
  return [=](float x, float y) { return a(x, y) || a(x, 2 * cy - y); };
}

// Tests the centres of an n by n subgrid. With n = 4 that is 16 points, and the result is hits /
// 16.
float Coverage(const Shape& s, int x, int y, int n) {
  int hits = 0;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      if (s(x + (i + 0.5f) / n, y + (j + 0.5f) / n)) ++hits;
  return static_cast<float>(hits) / (n * n);
}

namespace {

// One dimension of the squared distance transform (Felzenszwalb and Huttenlocher).
void Edt1(const std::vector<double>& f, std::vector<double>& d, int n) {
  // Lower envelope of parabolas rooted at each q with height f[q]. v holds the roots on the
  // envelope and z the boundaries between them.
  std::vector<int> v(n);
  std::vector<double> z(n + 1);
  int k = 0;
  v[0] = 0;
  z[0] = -std::numeric_limits<double>::infinity();
  z[1] = std::numeric_limits<double>::infinity();
  for (int q = 1; q < n; ++q) {
    double s = ((f[q] + double(q) * q) - (f[v[k]] + double(v[k]) * v[k])) / (2.0 * q - 2.0 * v[k]);
    // Drops parabolas the new one hides.
    while (s <= z[k]) {
      --k;
      s = ((f[q] + double(q) * q) - (f[v[k]] + double(v[k]) * v[k])) / (2.0 * q - 2.0 * v[k]);
    }
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = std::numeric_limits<double>::infinity();
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    d[q] = double(q - v[k]) * (q - v[k]) + f[v[k]];
  }
}

}  // namespace

std::vector<float> DistanceInside(const std::vector<uint8_t>& inside, int w, int h, bool beyondInside) {
  // Pad by one cell of outside on every side, so the border counts as outside.
  const int pw = w + 2, ph = h + 2;
  const double big = 1e9;
  // Inside cells start at 1e9 and outside cells at 0. With beyondInside, the padding also starts
  // at 1e9, so the border stops acting as outside.
  std::vector<double> grid(static_cast<size_t>(pw) * ph, beyondInside ? big : 0.0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) grid[(y + 1) * pw + x + 1] = inside[y * w + x] ? big : 0.0;
  std::vector<double> f(std::max(pw, ph)), d(std::max(pw, ph));
  // Columns first, then rows on their results. These separable passes give the exact squared 2D
  // distance.
  for (int x = 0; x < pw; ++x) {
    for (int y = 0; y < ph; ++y) f[y] = grid[y * pw + x];
    Edt1(f, d, ph);
    for (int y = 0; y < ph; ++y) grid[y * pw + x] = d[y];
  }
  for (int y = 0; y < ph; ++y) {
    for (int x = 0; x < pw; ++x) f[x] = grid[y * pw + x];
    Edt1(f, d, pw);
    for (int x = 0; x < pw; ++x) grid[y * pw + x] = d[x];
  }
  std::vector<float> out(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[y * w + x] = static_cast<float>(std::sqrt(grid[(y + 1) * pw + x + 1]));
  return out;
}

}  // namespace art
