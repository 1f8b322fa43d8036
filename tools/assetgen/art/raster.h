// Randomness, noise, shapes and distance fields shared by every picture.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace art {

// A small fixed-seed generator (splitmix64), so the pictures never depend on the C library.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  float Unit();                        // [0, 1)
  float Range(float lo, float hi);     // [lo, hi)
  int Int(int lo, int hi);             // lo..hi inclusive
  bool Chance(float p) { return Unit() < p; }

 private:
  uint64_t state_;
};

// Hash of integer coordinates to [0, 1).
float Hash2(int x, int y, uint32_t seed);
// Value noise that repeats every `period` lattice cells (period <= 0: no repeat).
float ValueNoise(float x, float y, int period, uint32_t seed);
// Fractal sum of value noise; `cell` is the size of the first octave in pixels and `tile` the
// repeat in pixels (0: none). Result roughly 0..1.
float Fbm(float x, float y, float cell, int octaves, int tile, uint32_t seed);

// A shape is an inside test in pixel coordinates.
using Shape = std::function<bool(float, float)>;
using Pt = std::pair<float, float>;

Shape Circle(float cx, float cy, float r);
Shape Ellipse(float cx, float cy, float rx, float ry);
Shape Rect(float x0, float y0, float x1, float y1);
Shape RoundRect(float x0, float y0, float x1, float y1, float r);
Shape Poly(std::vector<Pt> pts);
// A polygon given by its upper half (y <= cy), mirrored about the line y = cy; points run from
// one end of the axis round to the other.
Shape MirrorPoly(std::vector<Pt> upper, float cy);
Shape Capsule(float x0, float y0, float x1, float y1, float r);
Shape Ring(float cx, float cy, float r0, float r1);
Shape Union(Shape a, Shape b);
Shape Minus(Shape a, Shape b);
Shape Both(Shape a, Shape b);
Shape MirrorY(Shape a, float cy);  // a and its mirror image about y = cy

// Fraction of n x n samples inside the shape for the pixel (x, y).
float Coverage(const Shape& s, int x, int y, int n);

// Euclidean distance, in grid cells, from every cell with inside[i] true to the nearest cell
// with inside false (outside cells get 0). Cells beyond the grid count as outside unless
// beyondInside is set.
std::vector<float> DistanceInside(const std::vector<uint8_t>& inside, int w, int h, bool beyondInside = false);

}  // namespace art
