// Float RGBA canvas with the few operations every picture needs, and the writers that turn it
// into the game's files. Colours are 0..1, alpha is straight (not premultiplied).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct Col {
  float r = 0, g = 0, b = 0;
};

Col Rgb(int r, int g, int b);  // from 0..255
Col Mix(Col a, Col b, float t);
Col Scale(Col c, float k);
Col Add(Col a, Col b);
float Luma(Col c);
float Clamp01(float v);
float Smooth(float e0, float e1, float x);  // smoothstep

struct Canvas {
  int w = 0, h = 0;
  std::vector<Col> c;
  std::vector<float> a;

  Canvas() = default;
  Canvas(int width, int height);
  bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  Col& At(int x, int y) { return c[static_cast<size_t>(y) * w + x]; }
  Col At(int x, int y) const { return c[static_cast<size_t>(y) * w + x]; }
  float& Alpha(int x, int y) { return a[static_cast<size_t>(y) * w + x]; }
  float Alpha(int x, int y) const { return a[static_cast<size_t>(y) * w + x]; }

  void Fill(Col col, float alpha = 1);
  void Over(int x, int y, Col col, float alpha);  // paints col with alpha over the pixel
  void Glow(int x, int y, Col col, float amount);  // adds light; raises alpha as it brightens
  void Blit(const Canvas& src, int dx, int dy);    // src over this, with src alpha
};

// PNG through libpng with fixed settings and no time chunk, so every run gives the same bytes.
// Pixels whose alpha rounds to 0 become (0, 0, 0, 0); opaque pixels never come out pure black,
// which the game would treat as transparent.
bool WritePng(const Canvas& img, const std::string& path, bool withAlpha);
// A 24-bit bottom-up BMP; alpha is dropped, so the canvas should already be on black.
bool WriteBmp24(const Canvas& img, const std::string& path);

}  // namespace art
