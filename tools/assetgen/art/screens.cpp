// The full-screen pictures (title, the two loading pictures, the frame overlay with its panel,
// the damage flash), the stage-clear banner and the panel's digits.
#include <algorithm>
#include <cmath>
#include <string>

#include "art_parts.h"
#include "fonts.h"
#include "relief.h"

namespace art {

namespace {

const int kW = 800, kH = 512;
const float kPi = 3.14159265f;

struct Box {
  float x0, y0, x1, y1;
};

// How far (x, y) lies inside a box widened by `feather`: 1 inside, 0 beyond the feather.
float InBox(const Box& b, float x, float y, float feather) {
  float dx = std::max({b.x0 - x, x - b.x1, 0.0f}), dy = std::max({b.y0 - y, y - b.y1, 0.0f});
  return 1 - Smooth(0, feather, std::hypot(dx, dy));
}

void Stars(Canvas& img, uint64_t seed, int count, const std::vector<Box>& keepClear) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    float x = rng.Range(0, kW), y = rng.Range(0, kH);
    float b = std::pow(rng.Unit(), 3.0f);
    Col tint = Mix(Rgb(170, 190, 255), Rgb(255, 236, 200), rng.Unit());
    bool clear = true;
    for (const Box& k : keepClear)
      if (InBox(k, x, y, 8) > 0) clear = false;
    if (!clear) continue;
    int ix = static_cast<int>(x), iy = static_cast<int>(y);
    img.Glow(ix, iy, tint, 0.25f + 0.75f * b);
    if (b > 0.5f) {
      for (int k = 1; k <= 3; ++k) {
        float f = (0.5f - k * 0.12f) * b;
        img.Glow(ix + k, iy, tint, f);
        img.Glow(ix - k, iy, tint, f);
        img.Glow(ix, iy + k, tint, f);
        img.Glow(ix, iy - k, tint, f);
      }
    }
  }
}

void Nebula(Canvas& img, Col a, Col b, uint32_t seed, float strength, const std::function<float(float, float)>& where) {
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      float n = Fbm(x, y, 160, 6, 0, seed);
      float m = Fbm(x + 500, y, 90, 5, 0, seed + 50);
      float d = Smooth(0.42f, 0.8f, n) * where(x, y) * strength;
      if (d <= 0) continue;
      img.Glow(x, y, Mix(a, b, m), d * (0.6f + 0.6f * m));
    }
}

void Darken(Canvas& img, const Box& b, float feather, float keep) {
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      float k = InBox(b, x + 0.5f, y + 0.5f, feather);
      if (k > 0) img.At(x, y) = Scale(img.At(x, y), 1 - k * (1 - keep));
    }
}

// Big lettering as a bevelled relief with a chrome sky-and-sunset gradient.
Canvas ChromeText(const std::string& text, const StrokeStyle& st, Col top, Col mid, Col low, Col bottom,
                  float bevel, int ss) {
  float w = StrokeTextWidth(text, st);
  int W = static_cast<int>(std::ceil(w)) + 8, H = static_cast<int>(std::ceil(st.size)) + 8;
  Relief r(W, H, ss);
  Shape s = StrokeText(text, 4, 4, st);
  r.Part(s, {top, 0.55f, 28, 0}, 0, bevel * 1.2f, bevel, Profile::Bevel);
  const float y0 = 4, y1 = 4 + st.size;
  r.PaintFn(s, [=](float, float y) {
    float t = (y - y0) / (y1 - y0);
    if (t < 0.5f) return Mix(top, mid, Smooth(0, 0.5f, t));
    if (t < 0.56f) return Mix(Scale(low, 0.45f), low, (t - 0.5f) / 0.06f);
    return Mix(low, bottom, Smooth(0.56f, 1, t));
  });
  Lighting li;
  li.outline = Rgb(10, 8, 24);
  li.outlineWidth = std::max(1.5f, st.size / 36);
  li.lz = 1.1f;
  return r.Render(li);
}

// A soft coloured halo under a picture: its alpha spread out and tinted.
void Halo(Canvas& dst, const Canvas& src, int dx, int dy, Col col, int radius, float strength) {
  std::vector<float> a(static_cast<size_t>(src.w) * src.h);
  for (size_t i = 0; i < a.size(); ++i) a[i] = src.a[i];
  // Two box blurs in each direction make a cheap soft blur.
  auto blur = [&](std::vector<float>& v, int w, int h, int rad) {
    std::vector<float> tmp(v.size());
    for (int pass = 0; pass < 2; ++pass) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          float s = 0;
          int n = 0;
          for (int k = -rad; k <= rad; ++k) {
            int xx = x + k;
            if (xx >= 0 && xx < w) s += v[static_cast<size_t>(y) * w + xx];
            ++n;
          }
          tmp[static_cast<size_t>(y) * w + x] = s / n;
        }
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          float s = 0;
          int n = 0;
          for (int k = -rad; k <= rad; ++k) {
            int yy = y + k;
            if (yy >= 0 && yy < h) s += tmp[static_cast<size_t>(yy) * w + x];
            ++n;
          }
          v[static_cast<size_t>(y) * w + x] = s / n;
        }
    }
  };
  // Pad so the halo can spread beyond the picture.
  const int pad = radius * 2;
  const int w = src.w + 2 * pad, h = src.h + 2 * pad;
  std::vector<float> big(static_cast<size_t>(w) * h, 0.0f);
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) big[static_cast<size_t>(y + pad) * w + x + pad] = a[static_cast<size_t>(y) * src.w + x];
  blur(big, w, h, radius);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dst.Glow(x + dx - pad, y + dy - pad, col, big[static_cast<size_t>(y) * w + x] * strength);
}

// ---------------------------------------------------------------- title

Canvas Title() {
  Canvas img(kW, kH);
  const Box hiScore{26, 26, 214, 54}, prompt{292, 314, 484, 342}, version{332, 428, 412, 456};
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      float t = y / static_cast<float>(kH);
      img.At(x, y) = t < 0.6f ? Mix(Rgb(4, 6, 22), Rgb(22, 12, 46), t / 0.6f) : Mix(Rgb(22, 12, 46), Rgb(10, 8, 26), (t - 0.6f) / 0.4f);
      img.Alpha(x, y) = 1;
    }
  auto awayFromText = [&](float x, float y) {
    float k = 1;
    for (const Box& b : {hiScore, prompt, version}) k = std::min(k, 1 - InBox(b, x, y, 70));
    return k;
  };
  Nebula(img, Rgb(150, 40, 160), Rgb(30, 120, 170), 901, 0.55f, awayFromText);
  Stars(img, 902, 520, {hiScore, prompt, version});

  // The planet: a dark night side under a thin lit rim, with a sun rising behind it.
  const float pcx = 400, pcy = 1240, pr = 870;
  Rng city(903);
  for (int y = 300; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      float d = std::hypot(x + 0.5f - pcx, y + 0.5f - pcy);
      float edge = pr - d;  // > 0 on the planet
      if (edge > 0) {
        float cloud = Fbm(x * 0.6f, y * 2.2f, 60, 5, 0, 904);
        Col surf = Mix(Rgb(8, 14, 30), Rgb(20, 34, 60), Smooth(0.45f, 0.75f, cloud));
        float rimLight = std::exp(-edge / 6.0f);
        surf = Add(surf, Scale(Rgb(120, 200, 255), rimLight * 0.9f));
        img.At(x, y) = surf;
      }
      float glow = std::exp(-std::fabs(edge) / (edge > 0 ? 4.0f : 10.0f));
      img.Glow(x, y, Rgb(90, 170, 255), glow * 0.5f);
    }
  for (int i = 0; i < 260; ++i) {  // city lights on the night side
    float x = city.Range(0, kW), y = city.Range(390, kH);
    float d = std::hypot(x - pcx, y - pcy);
    if (pr - d < 14 || InBox(version, x, y, 24) > 0) continue;
    if (Fbm(x, y, 40, 3, 0, 905) < 0.5f) continue;
    img.Glow(static_cast<int>(x), static_cast<int>(y), Rgb(255, 190, 100), city.Range(0.25f, 0.7f));
  }
  // Sunrise on the limb, off to the right where no text stands.
  const float sx = 640, sy = pcy - std::sqrt(pr * pr - (640 - pcx) * (640 - pcx)) + 2;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      float dx = x - sx, dy = y - sy;
      float d = std::hypot(dx, dy);
      float core = std::exp(-d / 14.0f);
      float streak = std::exp(-std::fabs(dy) / 1.8f) * std::exp(-std::fabs(dx) / 160.0f);
      float f = core * 1.4f + streak * 0.8f;
      if (f > 0.01f) img.Glow(x, y, Rgb(255, 236, 200), f * (1 - InBox(prompt, x, y, 30)));
    }

  // The orbital station, a ring on the right.
  {
    Relief r(150, 150, 2);
    const float c = 75;
    r.Part(Ring(c, c, 44, 56), Material{Rgb(150, 156, 176), 0.5f, 22, 0.06f}, 0, 6, 6, Profile::Dome);
    for (int i = 0; i < 12; ++i) {
      float a = i * kPi / 6;
      r.Groove(Capsule(c + std::cos(a) * 44, c + std::sin(a) * 44, c + std::cos(a) * 56, c + std::sin(a) * 56, 0.8f), 1.0f);
    }
    for (int i = 0; i < 4; ++i) {
      float a = i * kPi / 2 + kPi / 4;
      r.Part(Capsule(c, c, c + std::cos(a) * 46, c + std::sin(a) * 46, 3), Material{Rgb(110, 116, 136), 0.4f, 18, 0}, 0, 3, 3, Profile::Dome);
    }
    r.Part(Circle(c, c, 16), Material{Rgb(160, 166, 186), 0.6f, 26, 0.04f}, 0, 10, 16, Profile::Dome);
    r.Emit(Circle(c, c, 5), Rgb(120, 230, 255));
    for (int i = 0; i < 8; ++i) {
      float a = i * kPi / 4 + kPi / 8;
      r.Emit(Circle(c + std::cos(a) * 50, c + std::sin(a) * 50, 1.6f), Rgb(255, 200, 120));
    }
    Lighting li;
    li.outline = Rgb(6, 6, 16);
    Canvas st = r.Render(li);
    // Seen at a slant: squash it vertically.
    Canvas tilted(150, 90);
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 150; ++x) {
        float sy2 = y * 150.0f / 90.0f;
        int iy = std::min(149, static_cast<int>(sy2));
        tilted.At(x, y) = st.At(x, iy);
        tilted.Alpha(x, y) = st.Alpha(x, iy);
      }
    Canvas faded = tilted;
    for (size_t i = 0; i < faded.c.size(); ++i) faded.c[i] = Mix(faded.c[i], Rgb(40, 50, 90), 0.35f);
    img.Blit(faded, 600, 220);
    GlowDisc(img, 675, 265, 10, Rgb(120, 230, 255), 0.8f);
  }

  // The name.
  StrokeStyle st;
  st.size = 84;
  st.weight = 1.3f;
  st.spacing = 0.55f;
  st.slant = 0.2f;
  Canvas logo = ChromeText("VELKORAND", st, Rgb(200, 230, 255), Rgb(250, 252, 255), Rgb(255, 176, 64), Rgb(190, 40, 70), 7, 2);
  const int lx = (kW - logo.w) / 2, ly = 108;
  Halo(img, logo, lx, ly, Rgb(255, 60, 180), 10, 0.9f);
  Halo(img, logo, lx, ly, Rgb(60, 200, 255), 3, 0.5f);
  img.Blit(logo, lx, ly);
  // A thin laser line under it, brightest in the middle.
  for (int x = 60; x < kW - 60; ++x) {
    float f = 1 - std::fabs(x - kW / 2.0f) / (kW / 2.0f - 60);
    for (int k = -2; k <= 2; ++k) img.Glow(x, ly + logo.h + 12 + k, Rgb(120, 220, 255), f * (k == 0 ? 1.0f : 0.3f / std::abs(k)));
  }
  std::string sub = "ORBITAL DEFENCE FORCE";
  PixelText(img, (kW - PixelTextWidth(sub, 2)) / 2, ly + logo.h + 24, sub, Rgb(170, 200, 235), 2);

  // Calm dark fields under the screen's own white texts.
  Darken(img, hiScore, 22, 0.6f);
  Darken(img, prompt, 24, 0.55f);
  Darken(img, version, 22, 0.6f);
  return img;
}

// ---------------------------------------------------------------- loading pictures

Canvas Loading(bool thirdRound) {
  Canvas img(kW, kH);
  const Col skyTop = thirdRound ? Rgb(30, 4, 10) : Rgb(2, 6, 24);
  const Col skyLow = thirdRound ? Rgb(120, 20, 30) : Rgb(20, 40, 100);
  const Col grid = thirdRound ? Rgb(255, 80, 60) : Rgb(60, 200, 255);
  const Col sun = thirdRound ? Rgb(255, 90, 50) : Rgb(255, 170, 230);
  const float horizon = 300;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      img.Alpha(x, y) = 1;
      if (y < horizon) {
        img.At(x, y) = Mix(skyTop, skyLow, std::pow(y / horizon, 1.6f));
      } else {
        // A floor of light lines running to the horizon.
        float depth = (y - horizon + 6) / (kH - horizon);
        float z = 1 / depth;
        float gx = (x - kW / 2.0f) * z / 40;
        float gz = z * 3;
        float lx = std::fabs(gx - std::round(gx)), lz = std::fabs(gz - std::round(gz));
        float line = std::max(Smooth(0.06f * z, 0, lx), Smooth(0.05f * z, 0, lz));
        Col floor = Mix(Scale(skyTop, 0.7f), Scale(skyLow, 0.35f), 1 - depth);
        img.At(x, y) = Add(floor, Scale(grid, line * Smooth(0.0f, 0.5f, depth) * (0.25f + 0.75f * depth)));
      }
    }
  Stars(img, thirdRound ? 951 : 952, 200, {{0, horizon - 120, kW, kH}});
  // A big banded sun sinking into the horizon.
  const float scx = kW / 2.0f, scy = horizon - 40, sr = 120;
  for (int y = 0; y < static_cast<int>(horizon); ++y)
    for (int x = 0; x < kW; ++x) {
      float d = std::hypot(x - scx, y - scy);
      float t = (y - (scy - sr)) / (2 * sr);
      if (d < sr) {
        bool gap = t > 0.55f && std::fmod(t * 28, 3.0f - t * 1.6f) < t * 1.2f - 0.4f;
        if (!gap) img.At(x, y) = Mix(Rgb(255, 230, 120), sun, Clamp01(t * 1.1f));
      } else {
        img.Glow(x, y, sun, std::exp(-(d - sr) / 30.0f) * 0.35f);
      }
    }
  // Lettering.
  StrokeStyle st;
  st.size = 40;
  st.weight = 1.2f;
  st.slant = 0.2f;
  st.spacing = 0.6f;
  Canvas logo = ChromeText("VELKORAND", st, Rgb(200, 230, 255), Rgb(250, 252, 255), Rgb(255, 176, 64), Rgb(190, 40, 70), 4, 2);
  Halo(img, logo, (kW - logo.w) / 2, 40, thirdRound ? Rgb(255, 60, 40) : Rgb(255, 60, 180), 6, 0.8f);
  img.Blit(logo, (kW - logo.w) / 2, 40);
  if (thirdRound) {
    StrokeStyle big;
    big.size = 96;
    big.weight = 1.4f;
    big.slant = 0.15f;
    Canvas round = ChromeText("ROUND 3", big, Rgb(255, 240, 200), Rgb(255, 255, 255), Rgb(255, 120, 40), Rgb(150, 10, 20), 7, 2);
    Halo(img, round, (kW - round.w) / 2, 140, Rgb(255, 40, 20), 12, 1.0f);
    img.Blit(round, (kW - round.w) / 2, 140);
    std::string warn = "THE FLEET RETURNS IN FORCE";
    PixelText(img, (kW - PixelTextWidth(warn, 2)) / 2 + 2, 264, warn, Rgb(40, 0, 0), 2, 0.8f);
    PixelText(img, (kW - PixelTextWidth(warn, 2)) / 2, 262, warn, Rgb(255, 230, 210), 2);
  }
  StrokeStyle small;
  small.size = 28;
  small.weight = 1.1f;
  small.spacing = 0.8f;
  Canvas now = ChromeText("NOW LOADING", small, Rgb(230, 245, 255), Rgb(255, 255, 255), Rgb(150, 220, 255), Rgb(60, 120, 220), 3, 2);
  const int ny = 420;
  Halo(img, now, (kW - now.w) / 2, ny, grid, 6, 0.8f);
  img.Blit(now, (kW - now.w) / 2, ny);
  // Nothing under it: the picture holds for the whole loading screen, so it shows nothing that
  // would have to move, such as a progress bar.
  return img;
}

// ---------------------------------------------------------------- frame overlay and panel

Col Gunmetal(float x, float y) {
  float n = Fbm(x * 0.3f, y * 3, 24, 3, 0, 611);
  float brush = Hash2(static_cast<int>(y), static_cast<int>(x / 9), 612);
  return Scale(Mix(Rgb(46, 50, 62), Rgb(62, 68, 82), n), 0.94f + 0.08f * brush);
}

// A plate: raised, lit on its top and left edge, shaded on the others, with rivets.
void Plate(Canvas& img, int x0, int y0, int x1, int y1, float lift = 1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Col c = img.At(x, y);
      if (y == y0 || x == x0) c = Scale(c, 1 + 0.5f * lift);
      else if (y == y1 - 1 || x == x1 - 1) c = Scale(c, 1 - 0.45f * lift);
      else if (y == y0 + 1 || x == x0 + 1) c = Scale(c, 1 + 0.2f * lift);
      img.At(x, y) = c;
    }
  const int rx[2] = {x0 + 4, x1 - 5}, ry[2] = {y0 + 4, y1 - 5};
  for (int a : rx)
    for (int b : ry) {
      img.At(a, b) = Rgb(150, 156, 170);
      img.At(a + 1, b + 1) = Rgb(24, 26, 34);
      img.At(a + 1, b) = Rgb(100, 106, 120);
      img.At(a, b + 1) = Rgb(100, 106, 120);
    }
}

// A recessed well: dark inside, shaded on its top and left inner edge, lit below and right.
void Well(Canvas& img, int x0, int y0, int x1, int y1, Col inside) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Col c = inside;
      float gl = Fbm(x, y, 12, 2, 0, 613);
      c = Scale(c, 0.9f + 0.2f * gl);
      if (y < y0 + 2 || x < x0 + 2) c = Rgb(12, 12, 18);
      if (y == y1 - 1 || x == x1 - 1) c = Rgb(120, 128, 146);
      img.At(x, y) = c;
    }
}

// One of the guns at the bottom corners of the play window, its muzzle exactly at (mx, my):
// an armoured base, a turret on a ring, and a finned beam barrel with a glowing emitter.
void GunEmplacement(Canvas& img, float mx, float my, bool left) {
  const int S = 96;
  const float hx = left ? 30 : 471, hy = 480;  // turret centre; the right one keeps clear of the status screen
  const int ox = static_cast<int>(hx) - S / 2, oy = static_cast<int>(hy) - S / 2;
  Relief r(S, S, 3);
  const float cx = hx - ox, cy = hy - oy;
  const float tx = mx - ox, ty = my - oy;
  const float dx = tx - cx, dy = ty - cy, l = std::hypot(dx, dy);
  const float ux = dx / l, uy = dy / l, px = -uy, py = ux;
  Material plate{Rgb(70, 76, 92), 0.3f, 16, 0.06f};
  Material armour{Rgb(104, 112, 132), 0.45f, 22, 0.05f};
  Material barrel{Rgb(80, 84, 98), 0.55f, 26, 0};
  r.Part(RoundRect(cx - 20, cy - 22, cx + 20, cy + 29, 5), plate, 0, 2.5f, 2);
  r.PaintFn(Minus(RoundRect(cx - 20, cy - 22, cx + 20, cy + 29, 5), RoundRect(cx - 16.5f, cy - 18.5f, cx + 16.5f, cy + 25.5f, 3)),
            [](float x, float y) { return std::fmod(x + y + 400, 8.0f) < 4 ? Rgb(214, 170, 40) : Rgb(34, 32, 30); }, 0.9f);
  r.Part(Circle(cx, cy, 16.5f), Material{Rgb(50, 54, 66), 0.3f, 16, 0}, 2.5f, 1.5f, 1);
  // Barrel: from inside the turret to the muzzle, with cooling fins.
  r.Part(Capsule(cx + ux * 6, cy + uy * 6, tx - ux * 2, ty - uy * 2, 3.6f), barrel, 6, 4, 3.6f, Profile::Dome);
  for (int k = 0; k < 4; ++k) {
    float along = 16 + k * 4.5f;
    float fx = cx + ux * along, fy = cy + uy * along;
    r.Part(Capsule(fx - px * 5, fy - py * 5, fx + px * 5, fy + py * 5, 1.2f), armour, 6, 4.5f, 1.2f, Profile::Dome);
  }
  r.Part(Capsule(tx - ux * 5, ty - uy * 5, tx - ux * 1.5f, ty - uy * 1.5f, 4.6f), armour, 6.5f, 4, 2, Profile::Dome);
  // Turret body: a dome with a sight.
  r.Part(Circle(cx, cy, 12.5f), armour, 4, 8, 12.5f, Profile::Dome);
  r.Paint(Ring(cx, cy, 9.2f, 10.4f), Rgb(230, 180, 50));
  r.Part(Circle(cx - px * 7 + ux * 2, cy - py * 7 + uy * 2, 3.2f), Material{Rgb(40, 40, 50)}, 11, 2, 1.5f, Profile::Dome);
  r.Emit(Circle(cx - px * 7 + ux * 2, cy - py * 7 + uy * 2, 1.6f), Rgb(255, 80, 60));
  r.Emit(Circle(tx - ux * 1.5f, ty - uy * 1.5f, 2.2f), Rgb(200, 250, 255));
  Lighting li;
  li.outline = Rgb(10, 10, 16);
  li.dropX = 3;
  li.dropY = 3;
  li.dropAlpha = 0.5f;
  Canvas gun = r.Render(li);
  GlowDisc(gun, tx - ux * 1.5f, ty - uy * 1.5f, 8, Rgb(140, 230, 255), 1.0f);
  GlowDisc(gun, cx - px * 7 + ux * 2, cy - py * 7 + uy * 2, 4, Rgb(255, 80, 60), 0.6f);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      int qx = ox + x, qy = oy + y;
      bool frame = left ? qx < 64 : qx >= 448;  // the play window stays clear
      if (frame && img.In(qx, qy)) img.Over(qx, qy, gun.At(x, y), gun.Alpha(x, y));
    }
}

// The slot where the game writes its bullet warning: three 16-pixel glyphs in white from
// (448, 240), which the overlay is drawn over. The slot is see-through over the whole text line
// and a pixel more to the right and below, and opaque everywhere else; its enamel lip reads as a
// warning lamp's housing. Whatever the play layer holds at the slot (the map reaches past the
// field's edge) shows there as well.
void BulletWarningSlot(Canvas& img) {
  const int x0 = 448, y0 = 240, x1 = 497, y1 = 257;  // the see-through part, x1 and y1 excluded
  const int lip = 3;
  for (int y = y0 - lip; y < y1 + lip; ++y)
    for (int x = x0; x < x1 + lip; ++x) {
      const bool top = y < y0, bottom = y >= y1, right = x >= x1;
      if (!top && !bottom && !right) continue;
      Col c = Rgb(170, 52, 36);
      if (top) c = Scale(c, y == y0 - lip ? 1.35f : 1.1f);
      if (bottom || right) c = Scale(c, (y == y1 + lip - 1 || x == x1 + lip - 1) ? 0.55f : 0.8f);
      if (y == y0 - 1 || y == y1 || x == x1) c = Rgb(24, 10, 10);  // the dark inner edge
      img.At(x, y) = c;
    }
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      img.At(x, y) = {0, 0, 0};
      img.Alpha(x, y) = 0;
    }
}

Canvas Overlay() {
  Canvas img(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (x >= 64 && x < 448) continue;  // the play window: pure black, so it is not drawn
      img.At(x, y) = Gunmetal(x, y);
      img.Alpha(x, y) = 1;
    }
  // Left pillar.
  Plate(img, 0, 0, 56, 170);
  Plate(img, 0, 170, 56, 420);
  Plate(img, 0, 420, 56, 512);
  // Bezels along the window's edges, with a light strip.
  auto bezel = [&](int x0, int x1, bool facingRight) {
    for (int y = 0; y < kH; ++y)
      for (int x = x0; x < x1; ++x) {
        float t = (x - x0 + 0.5f) / (x1 - x0);
        float shade = facingRight ? 0.7f + 0.6f * t : 1.3f - 0.6f * t;
        img.At(x, y) = Scale(Rgb(84, 90, 108), shade);
      }
  };
  bezel(56, 64, true);
  bezel(448, 456, false);
  for (int y = 6; y < kH - 6; ++y) {
    float pulse = 0.55f + 0.45f * std::sin(y * 0.05f);
    img.Glow(59, y, Rgb(60, 200, 255), 0.5f * pulse);
    img.Glow(452, y, Rgb(60, 200, 255), 0.5f * pulse);
  }
  // The left pillar's cooling grille: slats in a recess, nothing that could pass for a gauge.
  Well(img, 12, 188, 44, 402, Rgb(16, 20, 30));
  for (int y = 194; y < 396; y += 8)
    for (int x = 15; x < 41; ++x) {
      img.At(x, y) = Rgb(96, 102, 118);
      img.At(x, y + 1) = Rgb(70, 76, 90);
      img.At(x, y + 2) = Rgb(40, 44, 54);
    }
  for (int i = 0; i < 5; ++i) {  // vent slots
    for (int x = 10; x < 46; ++x) {
      img.At(x, 30 + i * 8) = Rgb(14, 14, 20);
      img.At(x, 31 + i * 8) = Rgb(14, 14, 20);
      img.At(x, 32 + i * 8) = Rgb(96, 102, 118);
    }
  }
  PixelText(img, 8, 82, "VLK", Rgb(120, 130, 150), 2);
  PixelText(img, 8, 104, "-01", Rgb(120, 130, 150), 2);

  // Right panel: plates.
  Plate(img, 456, 0, 800, 300);
  Plate(img, 456, 300, 800, 382);
  Plate(img, 456, 382, 800, 512);

  const Col label = Rgb(255, 196, 80), well = Rgb(10, 16, 30);
  // Score: eleven glyphs centred from x 620 to 780 at y 65.
  PixelText(img, 472, 18, "SCORE", label, 2);
  Well(img, 596, 40, 798, 91, well);
  // The four-digit places: glyphs centred from x 620 to 668.
  const int ys[4] = {115, 171, 220, 270};
  const char* names[4] = {"HITS", "ENEMIES", "HIT RATE", "LIFE"};
  for (int i = 0; i < 4; ++i) {
    int cy = ys[i];
    PixelText(img, 472, cy - 7, names[i], label, 2);
    Well(img, 596, cy - 21, 692, cy + 22, well);
  }
  PixelText(img, 700, 213, "%", Rgb(150, 160, 180), 2);

  // Radar scope.
  {
    const float cx = 530, cy = 341, rr = 34;
    for (int y = static_cast<int>(cy - rr - 4); y <= cy + rr + 4; ++y)
      for (int x = static_cast<int>(cx - rr - 4); x <= cx + rr + 4; ++x) {
        float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        if (d > rr + 3) continue;
        if (d > rr) {
          img.At(x, y) = Scale(Rgb(110, 118, 136), y < cy ? 0.6f : 1.2f);
          continue;
        }
        Col c = Rgb(8, 30, 20);
        if (std::fabs(d - rr / 3) < 0.6f || std::fabs(d - rr * 2 / 3) < 0.6f || std::fabs(x + 0.5f - cx) < 0.5f || std::fabs(y + 0.5f - cy) < 0.5f)
          c = Rgb(30, 90, 50);
        float a = std::atan2(y + 0.5f - cy, x + 0.5f - cx);
        float sweep = std::fmod(a - 0.3f + 4 * kPi, 2 * kPi);
        if (sweep < 1.2f) c = Add(c, Scale(Rgb(60, 255, 120), (1.2f - sweep) / 1.2f * 0.5f));
        img.At(x, y) = c;
      }
    const float blips[3][2] = {{516, 328}, {548, 350}, {536, 322}};
    for (const auto& b : blips) GlowDisc(img, b[0], b[1], 3, Rgb(160, 255, 170), 1.0f);
  }
  std::string name = "VELKORAND";
  PixelText(img, 604, 318, name, Rgb(170, 190, 220), 2);
  PixelText(img, 604, 342, "DEFENCE GRID", Rgb(110, 124, 150), 1);
  PixelText(img, 604, 354, "ONLINE", Rgb(90, 230, 140), 1);

  // Status screen: light, so the dark grey lines on it read well.
  PixelText(img, 472, 386, "STATUS", Rgb(150, 160, 180), 1);
  const int sx0 = 494, sy0 = 394, sx1 = 716, sy1 = 490;
  for (int y = sy0; y < sy1; ++y)
    for (int x = sx0; x < sx1; ++x) {
      Col c = Rgb(194, 206, 188);
      c = Scale(c, 0.97f + 0.03f * ((y % 2) ? 1.0f : 0.0f));
      float v = std::hypot((x - (sx0 + sx1) / 2.0f) / 140, (y - (sy0 + sy1) / 2.0f) / 70);
      c = Scale(c, 1.02f - 0.06f * v * v);
      if (y < sy0 + 2 || x < sx0 + 2) c = Rgb(24, 26, 32);
      if (y == sy1 - 1 || x == sx1 - 1) c = Rgb(130, 138, 156);
      img.At(x, y) = c;
    }
  // Buttons beside it.
  const Col buttons[3] = {Rgb(220, 60, 50), Rgb(230, 190, 60), Rgb(70, 200, 110)};
  for (int i = 0; i < 3; ++i) {
    Relief r(20, 20, 4);
    r.Part(Circle(10, 10, 8), Material{Rgb(60, 64, 76), 0.3f, 16, 0}, 0, 2, 1.5f);
    r.Part(Circle(10, 10, 5.5f), Material{buttons[i], 0.8f, 30, 0}, 1.5f, 3, 5.5f, Profile::Dome);
    Lighting li;
    li.outline = Rgb(14, 14, 20);
    img.Blit(r.Render(li), 740, 398 + i * 28);
  }
  // Hazard stripes along the bottom of the panel.
  for (int y = 500; y < kH; ++y)
    for (int x = 456; x < kW; ++x)
      img.At(x, y) = std::fmod(static_cast<float>(x + y), 16.0f) < 8 ? Rgb(214, 170, 40) : Rgb(34, 32, 30);

  GunEmplacement(img, 63.5f, 450.5f, true);
  GunEmplacement(img, 448.5f, 450.5f, false);
  BulletWarningSlot(img);
  return img;
}

Canvas DamageFlash() {
  Canvas img(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      float u = (x + 0.5f - 256) / 300, v = (y + 0.5f - 256) / 280;
      float edge = Clamp01(std::sqrt(u * u + v * v));
      float scan = (y % 3 == 0) ? 0.06f : 0.0f;
      img.At(x, y) = Mix(Rgb(255, 60, 40), Rgb(200, 10, 20), edge);
      img.Alpha(x, y) = Clamp01(0.22f + 0.45f * edge * edge + scan);
    }
  return img;
}

// Drawn with its top-left at (150, 185): 212 pixels wide, so its middle falls on x 256, the
// middle of the play field.
Canvas ClearBanner() {
  const int W = 212, H = 104;
  Canvas img(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float edgeFade = Smooth(0, 30, std::min(x, W - 1 - x));
      Col c = Mix(Rgb(10, 14, 40), Rgb(30, 20, 70), y / static_cast<float>(H));
      float a = 0.78f * edgeFade;
      if (y < 3 || y >= H - 3) {
        c = Rgb(120, 220, 255);
        a = edgeFade;
      }
      img.At(x, y) = c;
      img.Alpha(x, y) = a;
    }
  StrokeStyle st;
  st.size = 32;
  st.weight = 1.25f;
  st.slant = 0.18f;
  st.spacing = 0.5f;
  Canvas a = ChromeText("STAGE", st, Rgb(255, 250, 210), Rgb(255, 255, 255), Rgb(255, 180, 40), Rgb(200, 70, 20), 3, 3);
  Canvas b = ChromeText("CLEAR", st, Rgb(255, 250, 210), Rgb(255, 255, 255), Rgb(255, 180, 40), Rgb(200, 70, 20), 3, 3);
  Halo(img, a, (W - a.w) / 2, 9, Rgb(255, 150, 40), 5, 0.7f);
  Halo(img, b, (W - b.w) / 2, 53, Rgb(255, 150, 40), 5, 0.7f);
  img.Blit(a, (W - a.w) / 2, 9);
  img.Blit(b, (W - b.w) / 2, 53);
  return img;
}

Canvas Digits() {
  Canvas sheet(160, 32);
  for (int d = 0; d < 10; ++d) {
    Relief r(16, 32, 4);
    StrokeStyle st;
    st.size = 26;
    st.weight = 1.05f;
    st.spacing = 0;
    st.aspect = 0.55f;
    std::string s(1, static_cast<char>('0' + d));
    float w = StrokeTextWidth(s, st);
    Shape glyph = StrokeText(s, (16 - w) / 2, 3, st);
    r.Part(glyph, Material{Rgb(255, 255, 255), 0.5f, 24, 0}, 0, 2, 1.5f);
    r.PaintFn(glyph, [](float, float y) {
      float t = (y - 3) / 26;
      return t < 0.5f ? Mix(Rgb(255, 255, 255), Rgb(190, 250, 255), t * 2) : Mix(Rgb(120, 220, 255), Rgb(40, 140, 255), (t - 0.5f) * 2);
    });
    Lighting li;
    li.outline = Rgb(6, 16, 40);
    li.outlineWidth = 1.0f;
    Canvas g = r.Render(li);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 16; ++x) {
        sheet.At(d * 16 + x, y) = g.At(x, y);
        sheet.Alpha(d * 16 + x, y) = g.Alpha(x, y);
      }
  }
  return sheet;
}

}  // namespace

void MakeScreens(Output& out) {
  out.Png("DATA/taitle.png", Title(), false);
  out.Png("DATA/load.png", Loading(false), false);
  out.Png("DATA/clearTOP.png", Loading(true), false);
  out.Png("DATA/TOP10.png", Overlay(), false);
  out.Png("DATA/TOPR.png", DamageFlash());
  out.Png("DATA/clear.png", ClearBanner());
  out.Png("DATA/NUM2.png", Digits());
}

}  // namespace art
