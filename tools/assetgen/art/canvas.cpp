/*
 * Holds the colour arithmetic, the compositing of single pixels onto a Canvas, and the two file
 * writers. Both writers pass every pixel through Pixel, which applies the rule that pure black (0,
 * 0, 0) means transparent: transparent pixels become that key, and visible black is nudged off it.
 */
#include "canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace art {

Col Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }
Col Mix(Col a, Col b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Col Scale(Col c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Col Add(Col a, Col b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
float Luma(Col c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float Smooth(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  // A Hermite curve, 3t² − 2t³: 0 at or below e0, 1 at or above e1, with a flat slope at both
  // ends.
  return t * t * (3 - 2 * t);
}

Canvas::Canvas(int width, int height)
    : w(width), h(height), c(static_cast<size_t>(width) * height), a(static_cast<size_t>(width) * height, 0.0f) {}

void Canvas::Fill(Col col, float alpha) {
  std::fill(c.begin(), c.end(), col);
  std::fill(a.begin(), a.end(), alpha);
}

// The straight-alpha "over" operator. For example, white at alpha 0.5 over opaque black gives oa =
// 0.5 + 1 × 0.5 = 1 and k = 0.5, so the result is grey 0.5. Over an empty pixel (da = 0), k = 0
// and the pixel takes col and alpha unchanged.
void Canvas::Over(int x, int y, Col col, float alpha) {
  if (!In(x, y) || alpha <= 0) return;
  // Alpha is capped at 1 so that (1 − alpha) never turns negative.
  alpha = std::min(alpha, 1.0f);
  float da = Alpha(x, y);
  float oa = alpha + da * (1 - alpha);
  Col d = At(x, y);
  if (oa <= 0) return;
  float k = da * (1 - alpha);
  At(x, y) = {(col.r * alpha + d.r * k) / oa, (col.g * alpha + d.g * k) / oa, (col.b * alpha + d.b * k) / oa};
  Alpha(x, y) = oa;
}

// Light is added in premultiplied form, and alpha becomes the largest premultiplied channel, so
// dividing back never gives a colour above 1. For example, white with amount 0.5 on an empty pixel
// gives s = 0.5 in every channel and oa = 0.5, so the pixel becomes white at half alpha.
void Canvas::Glow(int x, int y, Col col, float amount) {
  if (!In(x, y) || amount <= 0) return;
  float da = Alpha(x, y);
  Col d = Scale(At(x, y), da);  // premultiplied
  Col add = Scale(col, amount);
  Col s = Add(d, add);
  float oa = std::min(1.0f, std::max({da, s.r, s.g, s.b, da + amount * Luma(col)}));
  if (oa <= 0) return;
  At(x, y) = {std::min(1.0f, s.r / oa), std::min(1.0f, s.g / oa), std::min(1.0f, s.b / oa)};
  Alpha(x, y) = oa;
}

void Canvas::Blit(const Canvas& src, int dx, int dy) {
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) Over(x + dx, y + dy, src.At(x, y), src.Alpha(x, y));
}

namespace {

// Rounds to the nearest step, so 0.5 gives lround(127.5) = 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

// One pixel as the game will see it: alpha 0 is empty, anything visible is never pure black.
void Pixel(const Canvas& img, int x, int y, bool withAlpha, uint8_t out[4]) {
  Col c = img.At(x, y);
  float a = img.Alpha(x, y);
  uint8_t al = Byte(a);
  if (!withAlpha) {
    // Composite onto black: where nothing is painted the result is the transparent key.
    c = Scale(c, a);
    al = 255;
  }
  out[0] = Byte(c.r);
  out[1] = Byte(c.g);
  out[2] = Byte(c.b);
  out[3] = al;
  // Without alpha, a pixel counts as empty only if it was mostly transparent and composited to
  // exact black. A dark but opaque pixel falls through to the nudge below.
  bool empty = withAlpha ? al == 0 : (a < 0.5f && out[0] == 0 && out[1] == 0 && out[2] == 0);
  if (empty) {
    out[0] = out[1] = out[2] = 0;
    out[3] = withAlpha ? 0 : 255;
  } else if (out[0] == 0 && out[1] == 0 && out[2] == 0) {
    // Opaque darkness must not vanish under the colour key.
    out[0] = 2;
    out[1] = 2;
    out[2] = 4;
  }
}

}  // namespace

bool WritePng(const Canvas& img, const std::string& path, bool withAlpha) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  const int channels = withAlpha ? 4 : 3;
  std::vector<uint8_t> rows(static_cast<size_t>(img.w) * img.h * channels);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      uint8_t p[4];
      Pixel(img, x, y, withAlpha, p);
      std::copy(p, p + channels, &rows[(static_cast<size_t>(y) * img.w + x) * channels]);
    }
  // libpng reports errors by longjmp back to this point, which frees its structs and closes the
  // file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, img.w, img.h, 8, withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_set_compression_mem_level(png, 9);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
  png_write_info(png, info);
  for (int y = 0; y < img.h; ++y) png_write_row(png, &rows[static_cast<size_t>(y) * img.w * channels]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

bool WriteBmp24(const Canvas& img, const std::string& path) {
  // Each BMP row is padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, stored as 16.
  const int stride = (img.w * 3 + 3) & ~3;
  const uint32_t dataSize = static_cast<uint32_t>(stride) * img.h;
  // 54 bytes are the 14-byte file header plus the 40-byte info header; the zeroed bytes leave the
  // compression field at 0, meaning uncompressed.
  std::vector<uint8_t> out(54 + dataSize, 0);
  auto put16 = [&](size_t at, uint32_t v) {
    out[at] = v & 255;
    out[at + 1] = (v >> 8) & 255;
  };
  auto put32 = [&](size_t at, uint32_t v) {
    put16(at, v & 0xffff);
    put16(at + 2, v >> 16);
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, 54 + dataSize);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(img.w));
  put32(22, static_cast<uint32_t>(img.h));  // positive: rows stored bottom-up
  put16(26, 1);
  put16(28, 24);
  put32(34, dataSize);
  put32(38, 2835);  // 72 dpi
  put32(42, 2835);
  for (int y = 0; y < img.h; ++y) {
    // Canvas row 0 is written as the last stored row, because the positive height means the rows
    // run bottom-up.
    uint8_t* row = &out[54 + static_cast<size_t>(img.h - 1 - y) * stride];
    for (int x = 0; x < img.w; ++x) {
      uint8_t p[4];
      Pixel(img, x, y, false, p);
      // BMP stores each pixel as blue, green, red.
      row[x * 3] = p[2];
      row[x * 3 + 1] = p[1];
      row[x * 3 + 2] = p[0];
    }
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // Fails if either the write was short or closing the file failed.
  return std::fclose(f) == 0 && ok;
}

}  // namespace art
