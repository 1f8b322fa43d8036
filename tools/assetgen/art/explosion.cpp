// The explosion: sixteen 96 x 96 frames on black (the colour key), a white flash that swells
// into a rolling fireball, throws sparks and a shock ring, cools to red and breaks into smoke.
// The sheet is a plain 24-bit BMP, so smoke thins out by dithering rather than by alpha.
#include <cmath>

#include "art_parts.h"
#include "raster.h"

namespace art {

namespace {

const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

Col FireRamp(float heat) {
  struct Stop {
    float at;
    Col c;
  };
  const Stop stops[] = {{0.0f, Rgb(70, 58, 54)},   {0.18f, Rgb(110, 60, 40)}, {0.32f, Rgb(190, 50, 24)},
                        {0.5f, Rgb(250, 120, 30)}, {0.68f, Rgb(255, 200, 60)}, {0.85f, Rgb(255, 245, 180)},
                        {1.0f, Rgb(255, 255, 255)}};
  heat = Clamp01(heat);
  for (int i = 1; i < 7; ++i)
    if (heat <= stops[i].at) return Mix(stops[i - 1].c, stops[i].c, (heat - stops[i - 1].at) / (stops[i].at - stops[i - 1].at));
  return stops[6].c;
}

Canvas Frame(int f) {
  const int S = 96;
  const float c = S / 2.0f;
  const float t = f / 15.0f;
  Canvas img(S, S);
  img.Fill({0, 0, 0}, 1);
  const float grow = 1 - std::pow(1 - t, 2.4f);
  const float R = 13 + 30 * grow;
  const float cool = std::pow(t, 0.8f);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      float dx = x + 0.5f - c, dy = y + 0.5f - c;
      float r = std::hypot(dx, dy);
      // The cloud rises a little and boils: noise drifts outward with time.
      float n = Fbm(dx * 0.9f + 100, dy * 0.9f + 100 + t * 14, 14, 4, 0, 777);
      float n2 = Fbm(dx + 300, dy + 300 - t * 10, 7, 3, 0, 778);
      float edge = r / R + (n - 0.5f) * (0.5f + 0.5f * t) + (n2 - 0.5f) * 0.25f;
      float density = Clamp01((1.05f - edge) * 3.0f);
      if (t > 0.55f) density *= 1 - Smooth(0.55f, 1.0f, t) * (0.6f + 0.8f * (1 - n2));
      float heat = (1 - edge * 0.9f) * (1.35f - cool * 1.25f) + (n2 - 0.5f) * 0.35f;
      if (f == 0) heat += 0.5f;
      Col col = FireRamp(heat);
      float threshold = (kBayer[y & 3][x & 3] + 0.5f) / 16.0f;
      if (density > threshold * 0.9f + 0.05f) img.At(x, y) = col;
      // Shock ring in the early frames.
      if (f >= 1 && f <= 6) {
        float rs = 10 + f * 7.5f;
        float ring = std::exp(-(r - rs) * (r - rs) / 3.0f) * (1 - f / 7.0f);
        if (ring > threshold * 0.8f + 0.1f) img.At(x, y) = Mix(Rgb(255, 240, 200), Rgb(255, 150, 60), f / 6.0f);
      }
    }
  // Sparks flung out, with short trails.
  Rng rng(4242);
  for (int i = 0; i < 22; ++i) {
    float a = rng.Range(0, 6.2832f), speed = rng.Range(30, 52), life = rng.Range(0.4f, 0.75f);
    if (t > life || f == 0) continue;
    float d = speed * std::pow(t, 0.6f);
    for (int k = 0; k < 4; ++k) {
      float dd = d - k * 1.6f;
      if (dd < 0) break;
      int sx = static_cast<int>(c + std::cos(a) * dd), sy = static_cast<int>(c + std::sin(a) * dd + t * t * 10);
      if (img.In(sx, sy)) img.At(sx, sy) = Mix(Rgb(255, 250, 200), Rgb(255, 120, 30), k / 3.0f + t * 0.5f);
    }
  }
  // Keep faint pixels out of the picture: only true black is transparent.
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x)
      if (Luma(img.At(x, y)) < 0.05f) {
        img.At(x, y) = {0, 0, 0};
        img.Alpha(x, y) = 0;
      }
  return img;
}

}  // namespace

void MakeExplosion(Output& out) {
  Canvas sheet(8 * 96, 2 * 96);
  for (int f = 0; f < 16; ++f) {
    Canvas fr = Frame(f);
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 96; ++x) {
        sheet.At((f % 8) * 96 + x, (f / 8) * 96 + y) = fr.At(x, y);
        sheet.Alpha((f % 8) * 96 + x, (f / 8) * 96 + y) = fr.Alpha(x, y);
      }
  }
  out.Bmp("DATA/BOM.BMP", sheet);
}

}  // namespace art
