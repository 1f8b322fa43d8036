// The enemies in flight, the boss and the small pictures of play: item, shot, stars and sparks.
// Fliers face right (heading 0); the game turns them by their heading.
#include <algorithm>
#include <cmath>
#include <vector>

#include "art_parts.h"
#include "relief.h"

namespace art {

namespace {

Material M(int r, int g, int b, float shine = 0.3f, float gloss = 18, float grain = 0) {
  return {Rgb(r, g, b), shine, gloss, grain};
}

const Col kCharge = {1.0f, 0.42f, 0.92f};  // every enemy about to fire glows this magenta
const Col kHot = {1.0f, 0.95f, 1.0f};

// The second frame of a charging enemy: a bright orb at the gun and a halo round the body.
void ChargeUp(Canvas& img, float gx, float gy, float orb) {
  GlowDisc(img, img.w / 2.0f, img.h / 2.0f, img.w * 0.55f, kCharge, 0.35f);
  GlowDisc(img, gx, gy, orb * 2.6f, kCharge, 1.1f);
  GlowDisc(img, gx, gy, orb, kHot, 1.6f);
}

// The charging frame as the player sees it: the craft energised, a magenta aura hugging its
// outline and a broken ring round it, all on the calm frame's canvas, so the game, which centres
// every enemy image on the enemy, keeps both frames in register and draws no more pixels for it.
// Aura and ring fade out before the canvas edge, so no straight cut shows when the frame turns.
// The game alternates the two frames every frame while a shot charges, so the aura and the ring
// flicker over the calm picture.
Canvas Charging(const Canvas& craft) {
  const int W = craft.w, H = craft.h;
  const float cx = W / 2.0f, cy = H / 2.0f;
  std::vector<uint8_t> outside(static_cast<size_t>(W) * H, 1);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (craft.Alpha(x, y) > 0.5f) outside[static_cast<size_t>(y) * W + x] = 0;
  const std::vector<float> away = DistanceInside(outside, W, H, true);
  Canvas img(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float edge = Smooth(0.0f, 2.5f, std::min({x + 0.5f, W - x - 0.5f, y + 0.5f, H - y - 0.5f}));
      const float d = away[static_cast<size_t>(y) * W + x];
      if (d > 0 && d < 4) img.Over(x, y, Mix(kHot, kCharge, Smooth(0.0f, 1.5f, d)), (1 - Smooth(0.8f, 4.0f, d)) * edge);
      // The ring: eight arcs, brighter at their middles.
      const float r = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      const float a = std::atan2(y + 0.5f - cy, x + 0.5f - cx) / (2 * 3.14159265f) * 8 + 8.5f;
      const float along = a - std::floor(a);  // 0..1 within one eighth of the turn
      const float arc = 1 - Smooth(0.28f, 0.36f, std::fabs(along - 0.5f));
      const float band = 1 - Smooth(0.6f, 1.3f, std::fabs(r - (cx - 2.2f)));
      if (arc * band > 0) img.Over(x, y, Mix(kCharge, kHot, 0.35f * (1 - std::fabs(along - 0.5f) * 2)), arc * band * edge);
    }
  Canvas hot = craft;  // energised: the hull lit magenta from within
  for (size_t i = 0; i < hot.c.size(); ++i) hot.c[i] = Mix(hot.c[i], Add(Scale(hot.c[i], 0.6f), kCharge), 0.3f);
  img.Blit(hot, 0, 0);
  return img;
}

Lighting Flier() {
  Lighting li;
  li.outline = Rgb(16, 12, 26);
  return li;
}

// Kind 1: a red dart with swept wings.
Canvas Dart(bool charged) {
  Relief r(32, 32);
  const float c = 16;
  Material wing = M(150, 156, 172, 0.3f, 16, 0.08f);
  r.Part(MirrorY(Poly({{20, 14}, {10, 3}, {6, 2.5f}, {7.5f, 8}, {8, 14}}), c), wing, 0, 1.6f, 1.2f);
  r.Paint(MirrorY(Poly({{10, 3}, {6, 2.5f}, {6.6f, 5.5f}, {12.2f, 5.5f}}), c), Rgb(200, 56, 44));
  r.Part(MirrorY(Poly({{9, 13}, {3, 8}, {2, 8}, {4, 13.5f}}), c), M(120, 40, 36), 0, 1.2f, 1);
  r.Part(MirrorPoly({{30.5f, 16}, {25, 13.6f}, {16, 12.1f}, {7, 12.4f}, {3, 13.6f}, {3, 16}}, c),
         M(200, 56, 44, 0.45f, 22), 0.5f, 3.2f, 3.2f, Profile::Dome);
  r.Groove(Rect(13, 11, 13.5f, 21), 0.5f);
  r.Part(Rect(1.5f, 13.4f, 4.5f, 18.6f), M(70, 66, 80), 0.5f, 2.2f, 0.8f);
  r.Part(Ellipse(20.5f, 16, 4.2f, 2.1f), M(70, 190, 235, 0.9f, 40), 3.3f, 1.3f, 1.6f, Profile::Dome);
  r.Emit(Rect(0.8f, 14.6f, 2.0f, 17.4f), charged ? kHot : Rgb(255, 170, 60));
  r.Emit(MirrorY(Circle(7.2f, 4.2f, 0.8f), c), charged ? kCharge : Rgb(120, 255, 140));
  Canvas img = r.Render(Flier());
  GlowDisc(img, 1.0f, 16, charged ? 5 : 3.5f, Rgb(255, 150, 50), 0.8f);
  if (charged) ChargeUp(img, 29.5f, 16, 3.2f);
  return img;
}

// Kind 2: a violet saucer drone with a gun prong forward.
Canvas Saucer(bool charged) {
  Relief r(32, 32);
  const float c = 16;
  r.Part(Circle(c, c, 12.0f), M(128, 92, 196, 0.35f, 20, 0.06f), 0, 3.0f, 5.0f, Profile::Pillow);
  r.Part(Poly({{22, 13.6f}, {31.5f, 14.8f}, {31.5f, 17.2f}, {22, 18.4f}}), M(170, 172, 186, 0.5f, 24), 2.5f, 2.0f, 1.0f, Profile::Dome);
  r.Part(Ring(c, c, 9.2f, 11.0f), M(220, 180, 80, 0.6f, 30), 2.0f, 1.0f, 0.6f, Profile::Dome);
  for (int i = 0; i < 8; ++i) {
    float a = i * 3.14159265f / 4 + 3.14159265f / 8;
    float lx = c + std::cos(a) * 10.1f, ly = c + std::sin(a) * 10.1f;
    r.Emit(Circle(lx, ly, 0.9f), charged ? kCharge : Rgb(120, 240, 255));
  }
  r.Part(Circle(c, c, 6.3f), M(80, 60, 130, 0.4f), 2.5f, 1.2f, 1.0f);
  r.Part(Circle(c + 0.5f, c, 4.4f), M(90, 220, 200, 0.95f, 45), 3.5f, 2.2f, 4.4f, Profile::Dome);
  r.Emit(Circle(c + 1.6f, c, 1.3f), charged ? kHot : Rgb(230, 255, 250));
  Canvas img = r.Render(Flier());
  if (charged) ChargeUp(img, 30.0f, 16, 2.8f);
  return img;
}

// Kind 3: a green twin-boom interceptor with forward-swept wings.
Canvas TwinBoom(bool charged) {
  Relief r(32, 32);
  const float c = 16;
  Material green = M(64, 168, 112, 0.35f, 20, 0.06f);
  r.Part(MirrorY(Poly({{22, 5.5f}, {17, 14}, {10, 14}, {16, 5}}), c), M(140, 150, 140, 0.3f, 16, 0.08f), 0, 1.4f, 1.0f);
  r.Part(MirrorY(Capsule(5, 6.5f, 27, 6.5f, 2.3f), c), green, 0.6f, 2.2f, 2.0f, Profile::Dome);
  r.Paint(MirrorY(Rect(21, 3, 24, 10), c), Rgb(230, 220, 90));
  r.Part(MirrorPoly({{27, 16}, {22, 13.2f}, {12, 12.8f}, {6, 14}, {6, 16}}, c), green, 0.8f, 2.8f, 2.6f, Profile::Dome);
  r.Part(Ellipse(19, 16, 3.6f, 1.9f), M(240, 190, 70, 0.9f, 40), 3.4f, 1.1f, 1.5f, Profile::Dome);
  r.Part(MirrorY(Rect(27, 5.7f, 30.5f, 7.3f), c), M(80, 80, 92), 1.0f, 1.2f, 0.5f);
  r.Emit(MirrorY(Rect(2.8f, 5.4f, 4.0f, 7.6f), c), charged ? kHot : Rgb(120, 210, 255));
  Canvas img = r.Render(Flier());
  GlowDisc(img, 3, 6.5f, 3.5f, Rgb(100, 200, 255), 0.7f);
  GlowDisc(img, 3, 25.5f, 3.5f, Rgb(100, 200, 255), 0.7f);
  if (charged) {
    ChargeUp(img, 30.0f, 6.5f, 2.4f);
    GlowDisc(img, 30.0f, 25.5f, 6.0f, kCharge, 1.1f);
    GlowDisc(img, 30.0f, 25.5f, 2.4f, kHot, 1.6f);
  }
  return img;
}

// Kind 4: an amber armoured beetle with mandible guns.
Canvas Beetle(bool charged) {
  Relief r(32, 32);
  const float c = 16;
  Material dark = M(70, 56, 48, 0.25f, 14);
  r.Part(MirrorY(Poly({{22, 8}, {31, 9.5f}, {31, 11.5f}, {24, 12}, {21, 12}}), c), dark, 0.5f, 1.8f, 0.9f);
  r.Part(MirrorY(Poly({{8, 6}, {3, 2.5f}, {2, 4}, {6, 9}}), c), dark, 0, 1.2f, 0.8f);
  r.Part(Ellipse(15, c, 11, 10.5f), M(60, 50, 48), 0, 2.2f, 2.0f, Profile::Pillow);
  r.Part(MirrorY(Poly({{25, 15.5f}, {23, 9.5f}, {16, 6.2f}, {7, 6.8f}, {4.5f, 11}, {5, 15.5f}}), c),
         M(226, 170, 44, 0.55f, 26, 0.05f), 1.4f, 2.6f, 3.0f, Profile::Dome);
  r.Part(Ellipse(24.5f, c, 4.2f, 3.6f), M(226, 170, 44, 0.5f, 26), 1.2f, 2.4f, 2.4f, Profile::Dome);
  r.Paint(MirrorY(Poly({{20, 10}, {14, 8}, {9, 9}, {12, 10.5f}, {18, 11.5f}}), c), Rgb(120, 70, 30));
  r.Emit(MirrorY(Circle(26.4f, 14.0f, 0.9f), c), charged ? kCharge : Rgb(255, 60, 40));
  Canvas img = r.Render(Flier());
  if (charged) {
    ChargeUp(img, 30.5f, 10.5f, 2.2f);
    GlowDisc(img, 30.5f, 21.5f, 5.7f, kCharge, 1.1f);
    GlowDisc(img, 30.5f, 21.5f, 2.2f, kHot, 1.6f);
  }
  return img;
}

// Kind 5: a wide blue manta.
Canvas Manta(bool charged) {
  Relief r(32, 32);
  const float c = 16;
  Material blue = M(64, 112, 220, 0.45f, 22, 0.05f);
  r.Part(MirrorPoly({{29, 16}, {25, 12}, {18, 6}, {11, 1.2f}, {8, 1.5f}, {9, 6}, {5, 10}, {1.5f, 13}, {1.5f, 16}}, c),
         blue, 0, 2.4f, 4.0f, Profile::Pillow);
  r.Paint(MirrorY(Poly({{18, 6}, {11, 1.2f}, {8, 1.5f}, {9, 4}, {14, 6}}), c), Rgb(230, 235, 245));
  r.Part(MirrorPoly({{26, 16}, {21, 12.5f}, {10, 12}, {4, 14}, {4, 16}}, c), M(40, 70, 150, 0.4f), 2.0f, 1.6f, 2.0f, Profile::Dome);
  r.Part(MirrorY(Ellipse(22, 13.2f, 2.0f, 1.3f), c), M(20, 20, 30, 0.9f, 40), 3.0f, 0.6f, 0.8f, Profile::Dome);
  r.Emit(MirrorY(Ellipse(22.4f, 13.2f, 1.1f, 0.8f), c), charged ? kHot : Rgb(255, 230, 90));
  r.Emit(MirrorY(Rect(1.4f, 13.6f, 2.6f, 15.4f), c), Rgb(140, 230, 255));
  Canvas img = r.Render(Flier());
  if (!charged) {
    GlowDisc(img, 22.4f, 13.2f, 2.5f, Rgb(255, 230, 90), 0.6f);
    GlowDisc(img, 22.4f, 18.8f, 2.5f, Rgb(255, 230, 90), 0.6f);
  }
  if (charged) ChargeUp(img, 29.0f, 16, 3.0f);
  return img;
}

// The boss: a crimson battleship with a reactor core, two heavy guns, wing turrets and engine
// pods aft.
Canvas Boss() {
  const float c = 48;
  Relief r(96, 96, 3);
  Material steel = M(120, 124, 140, 0.35f, 20, 0.06f);
  Material crimson = M(170, 40, 52, 0.45f, 24, 0.04f);
  Material dark = M(56, 52, 66, 0.25f);
  Material gold = M(228, 184, 80, 0.7f, 34);
  // Heavy guns forward, with muzzle brakes.
  r.Part(MirrorY(Rect(56, 25, 90, 34), c), dark, 1.5f, 4.0f, 3.0f, Profile::Dome);
  r.Part(MirrorY(Rect(84, 23.5f, 94, 35.5f), c), steel, 2.0f, 4.5f, 2.0f, Profile::Dome);
  r.Groove(MirrorY(Rect(88, 23.5f, 89, 35.5f), c), 0.8f);
  for (int k = 0; k < 4; ++k) r.Part(MirrorY(Rect(62 + k * 5, 24, 64 + k * 5, 35), c), steel, 2.0f, 4.6f, 1.0f, Profile::Dome);
  // Prongs at the bow.
  r.Part(MirrorY(Poly({{96, 44}, {82, 40}, {80, 44.5f}}), c), steel, 1, 3, 1.5f);
  // Engine pods aft.
  r.Part(MirrorY(RoundRect(2, 17, 28, 35, 6), c), steel, 0, 5, 5, Profile::Pillow);
  for (int k = 0; k < 4; ++k) r.Groove(MirrorY(Rect(8 + k * 5, 17, 9 + k * 5, 35), c), 0.6f);
  r.Part(MirrorY(Rect(0.5f, 20, 4, 32), c), dark, 0, 3, 1);
  // Wings with turrets.
  r.Part(MirrorY(Poly({{68, 36}, {46, 2}, {28, 2}, {24, 10}, {30, 36}}), c), crimson, 0.5f, 3.0f, 3.0f);
  r.Paint(MirrorY(Poly({{46, 2}, {28, 2}, {27, 5}, {48, 5}}), c), Rgb(228, 184, 80));
  r.Groove(MirrorY(Poly({{50.5f, 9}, {30, 9}, {30, 10}, {51.2f, 10}}), c), 0.6f);
  r.Groove(MirrorY(Poly({{56, 18}, {32, 18}, {32, 19}, {56.6f, 19}}), c), 0.6f);
  r.Part(MirrorY(Rect(44, 12.2f, 62, 15.8f), c), dark, 4, 2.2f, 1.6f, Profile::Dome);
  r.Part(MirrorY(Circle(43, 14, 6), c), steel, 3, 5, 6, Profile::Dome);
  r.Emit(MirrorY(Circle(44.5f, 12.5f, 1.2f), c), Rgb(255, 90, 60));
  // Hull in two layers, with armour bands.
  r.Part(MirrorPoly({{90, 48}, {82, 38}, {64, 29}, {34, 29}, {14, 35}, {6, 42}, {6, 48}}, c), steel, 1.5f, 5, 5, Profile::Pillow);
  r.Part(MirrorPoly({{82, 48}, {74, 40}, {60, 34.5f}, {38, 34.5f}, {20, 40}, {14, 48}}, c), crimson, 4, 4, 4, Profile::Pillow);
  for (int k = 0; k < 3; ++k) r.Groove(Rect(24 + k * 6, 36, 25 + k * 6, 60), 0.7f);
  r.Groove(Rect(64, 47.5f, 80, 48.5f), 0.8f);
  // Reactor ring and core.
  r.Part(Circle(50, c, 14), gold, 6, 3, 3, Profile::Dome);
  for (int k = 0; k < 8; ++k) {
    float a = k * 3.14159265f / 4;
    r.Groove(Capsule(50 + std::cos(a) * 11.5f, c + std::sin(a) * 11.5f, 50 + std::cos(a) * 14, c + std::sin(a) * 14, 0.6f), 0.8f);
  }
  r.Part(Circle(50, c, 10.5f), dark, 7, 1.5f, 1.5f);
  r.Emit(Circle(50, c, 8), Rgb(255, 110, 60));
  r.Emit(Circle(50, c, 5), Rgb(255, 220, 150));
  r.Emit(Circle(50, c, 2.5f), kHot);
  // Bridge.
  r.Part(Ellipse(72, c, 7, 4.5f), M(80, 200, 240, 0.9f, 40), 7, 2.5f, 3, Profile::Dome);
  for (int i = 0; i < 4; ++i) r.Emit(MirrorY(Circle(32.0f + i * 5, 7.5f, 1.0f), c), Rgb(140, 255, 200));
  r.Emit(MirrorY(Rect(0, 21.5f, 1.5f, 30.5f), c), Rgb(120, 210, 255));
  Lighting li = Flier();
  li.outlineWidth = 1.3f;
  Canvas img = r.Render(li);
  GlowDisc(img, 50, c, 18, Rgb(255, 120, 60), 0.45f);
  GlowDisc(img, 1, 26, 8, Rgb(120, 200, 255), 1.0f);
  GlowDisc(img, 1, 70, 8, Rgb(120, 200, 255), 1.0f);
  GlowDisc(img, 44.5f, 12.5f, 3, Rgb(255, 90, 60), 0.6f);
  GlowDisc(img, 44.5f, 83.5f, 3, Rgb(255, 90, 60), 0.6f);
  return img;
}

// The power item: a glossy blue orb with a gold band and a P, drawn round so any turn suits it.
Canvas Item() {
  Relief r(32, 32);
  r.Part(Circle(16, 16, 14), M(240, 190, 70, 0.8f, 36), 0, 2.5f, 2.5f, Profile::Dome);
  r.Part(Circle(16, 16, 11.2f), M(40, 110, 230, 0.95f, 50), 1.5f, 5.5f, 11, Profile::Dome);
  Shape p = Union(Rect(12, 9.5f, 14.8f, 23),
                  Minus(Union(RoundRect(12, 9.5f, 21.5f, 17.5f, 3.5f), Rect(12, 9.5f, 17, 17.5f)),
                        RoundRect(14.8f, 12.1f, 18.9f, 15, 1.3f)));
  r.Paint(p, Rgb(250, 250, 255));
  Lighting li;
  li.outline = Rgb(20, 16, 40);
  Canvas img = r.Render(li);
  GlowDisc(img, 11.5f, 10.5f, 3.5f, kHot, 0.6f);
  return img;
}

// The shot: a white-hot point in a cyan flare.
Canvas Shot() {
  Canvas img(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      float dx = x + 0.5f - 8, dy = y + 0.5f - 8;
      float d = std::sqrt(dx * dx + dy * dy);
      float ring = std::exp(-(d - 5.2f) * (d - 5.2f) / 1.2f) * 0.8f;
      float core = std::exp(-d * d / 5.0f);
      float cross = std::exp(-std::min(std::fabs(dx), std::fabs(dy)) * 1.6f) * std::max(0.0f, 1 - d / 8) * 0.8f;
      float glow = std::max(0.0f, 1 - d / 8) * 0.3f;
      Col c = Add(Add(Scale(Rgb(90, 220, 255), ring + glow + cross * 0.6f), Scale(kHot, core * 1.4f)), Scale(kHot, cross * 0.5f));
      float a = Clamp01(std::max({ring, core * 1.3f, cross, glow}) * 1.2f);
      if (a > 0.02f) {
        img.At(x, y) = {std::min(1.0f, c.r / std::max(a, 0.5f)), std::min(1.0f, c.g / std::max(a, 0.5f)), std::min(1.0f, c.b / std::max(a, 0.5f))};
        img.Alpha(x, y) = a;
      }
    }
  return img;
}

Canvas Star(int kind) {
  if (kind == 1) {  // a faint blue point
    Canvas img(2, 2);
    img.Fill(Rgb(110, 130, 190), 1);
    img.Alpha(1, 1) = 0.5f;
    img.Alpha(0, 1) = 0.75f;
    img.Alpha(1, 0) = 0.75f;
    return img;
  }
  if (kind == 2) {  // a pale yellow star
    Canvas img(3, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) {
        bool mid = x == 1 || y == 1;
        if (mid) img.Over(x, y, x == 1 && y == 1 ? Rgb(255, 250, 220) : Rgb(230, 210, 150), x == 1 && y == 1 ? 1 : 0.65f);
      }
    return img;
  }
  Canvas img(5, 5);  // a bright twinkle
  for (int i = 0; i < 5; ++i) {
    float f = i == 2 ? 1.0f : (i == 1 || i == 3 ? 0.7f : 0.3f);
    img.Over(i, 2, Rgb(200, 230, 255), f);
    img.Over(2, i, Rgb(200, 230, 255), f);
  }
  img.Over(2, 2, kHot, 1);
  return img;
}

// Five 8 x 8 frames of a hit spark: a white star that bursts into a ring of hot embers.
Canvas HitSparks() {
  Canvas img(40, 8);
  for (int f = 0; f < 5; ++f)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        float dx = x + 0.5f - 4, dy = y + 0.5f - 4;
        float d = std::sqrt(dx * dx + dy * dy);
        float ang = std::atan2(dy, dx) + f * 0.4f;
        float rays = std::pow(std::fabs(std::cos(ang * 2)), 8.0f);
        float radius = 0.6f + f * 0.8f;
        float ring = std::exp(-(d - radius) * (d - radius) / 0.6f);
        float core = std::exp(-d * d / (3.0f - f * 0.7f)) * (f < 3 ? 1.0f : 0.0f);
        float spike = rays * std::max(0.0f, 1 - d / (2.5f + f * 0.5f)) * (f < 3 ? 1.0f : 0.4f);
        float fade = 1.0f - f * 0.14f;
        float v = Clamp01((ring * (0.5f + 0.5f * rays) + core * 1.5f + spike) * fade * 1.3f);
        if (v < 0.12f) continue;
        Col hot = Mix(Rgb(255, 255, 240), Rgb(255, 220, 90), Clamp01(f / 2.0f));
        Col c = Mix(hot, Rgb(255, 110, 40), Clamp01(d / 5.0f + f * 0.12f));
        img.Over(f * 8 + x, y, c, v);
      }
  return img;
}

}  // namespace

void MakeFlyers(Output& out) {
  Canvas (*kinds[5])(bool) = {Dart, Saucer, TwinBoom, Beetle, Manta};
  for (int k = 0; k < 5; ++k) {
    out.Png("DATA/teki00" + std::to_string(k + 1) + ".png", kinds[k](false));
    out.Png("DATA/teki01" + std::to_string(k + 1) + ".png", Charging(kinds[k](true)));
  }
  out.Png("DATA/teki100.png", Boss());
  out.Png("DATA/item001.png", Item());
  out.Png("DATA/tama1.png", Shot());
  for (int k = 1; k <= 3; ++k) out.Png("DATA/hosi" + std::to_string(k) + ".png", Star(k));
  out.Png("DATA/hit.png", HitSparks());
}

}  // namespace art
