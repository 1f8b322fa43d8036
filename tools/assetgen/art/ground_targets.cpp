// Ground targets: the small turret, the missile site, the fortress and their wrecks, in each
// stage's colours. They are drawn unturned on the map, guns towards the player at the bottom,
// and throw a soft shadow to the lower right like everything on the ground.
#include <cmath>
#include <string>

#include "art_parts.h"
#include "relief.h"
#include "stages.h"

namespace art {

namespace {

// Builds a material from a colour. Grain defaults to a slight texture.
Material Mat(Col c, float shine = 0.3f, float gloss = 18, float grain = 0.06f) { return {c, shine, gloss, grain}; }

// The shadow falls 2.5 pixels right and 2.5 pixels down at 0.45 opacity.
Lighting Ground() {
  Lighting li;
  li.dropX = 2.5f;
  li.dropY = 2.5f;
  li.dropAlpha = 0.45f;
  li.outline = Rgb(18, 16, 14);
  return li;
}

// Black and yellow warning bands, diagonal.
Col Hazard(float x, float y) { return std::fmod(std::fabs(x + y), 4.0f) < 2.0f ? Rgb(230, 190, 40) : Rgb(40, 36, 30); }

Canvas Turret(const StageLook& s) {
  Relief r(32, 32);
  // Octagonal base plate.
  r.Part(Poly({{9, 3}, {23, 3}, {29, 9}, {29, 23}, {23, 29}, {9, 29}, {3, 23}, {3, 9}}), Mat(s.target.armourDark), 0, 1.6f, 1.2f);
  // Four bolts sit 10.5 from the centre on the diagonals. For i = 0, a = π/4 puts the bolt at
  // about (23.4, 23.4), near a corner of the plate.
  for (int i = 0; i < 4; ++i) {
    float a = 3.14159265f / 4 + i * 3.14159265f / 2;
    r.Part(Circle(16 + std::cos(a) * 10.5f, 16 + std::sin(a) * 10.5f, 1.1f), Mat(s.concrete, 0.5f), 1.6f, 0.5f, 0.6f, Profile::Dome);
  }
  // Twin barrels pointing down.
  r.Part(Rect(11.6f, 16, 14.6f, 31), Mat(Rgb(96, 96, 106), 0.55f, 24, 0), 3.0f, 2.2f, 1.5f, Profile::Dome);
  r.Part(Rect(17.4f, 16, 20.4f, 31), Mat(Rgb(96, 96, 106), 0.55f, 24, 0), 3.0f, 2.2f, 1.5f, Profile::Dome);
  // The muzzle blocks sit over the last 4.7 pixels of each barrel.
  r.Part(Rect(11.2f, 26.5f, 15.0f, 31.2f), Mat(Rgb(60, 60, 68)), 3.3f, 2.2f, 0.8f);
  r.Part(Rect(17.0f, 26.5f, 20.8f, 31.2f), Mat(Rgb(60, 60, 68)), 3.3f, 2.2f, 0.8f);
  // Turret dome.
  r.Part(Circle(16, 14.5f, 7.8f), Mat(s.target.armour, 0.45f, 22), 1.6f, 5.0f, 7.8f, Profile::Dome);
  r.Paint(Ring(16, 14.5f, 5.4f, 6.3f), s.target.trim);
  r.Part(Rect(13, 9, 19, 12.5f), Mat(s.target.armourDark, 0.5f), 5.5f, 1.0f, 0.6f);
  // The lamp's halo is added after Render, to the finished canvas, centred where the lamp was
  // emitted.
  r.Emit(Circle(16, 10.7f, 0.9f), s.target.lamp);
  Canvas img = r.Render(Ground());
  GlowDisc(img, 16, 10.7f, 3, s.target.lamp, 0.7f);
  return img;
}

Canvas MissileSite(const StageLook& s) {
  Relief r(32, 32);
  r.Part(RoundRect(2.5f, 2.5f, 29.5f, 29.5f, 2.5f), Mat(s.target.armourDark), 0, 2.0f, 1.5f);
  // The stripes go only on the rim: the outer rounded square minus the inner 5..27 square. Hazard
  // picks yellow when |x + y| mod 4 < 2, so (3,2) is yellow and (3,3) is dark, which gives
  // diagonal bands.
  r.PaintFn(Minus(RoundRect(2.5f, 2.5f, 29.5f, 29.5f, 2.5f), Rect(5, 5, 27, 27)), Hazard, 0.85f);
  r.Part(Rect(5.5f, 5.5f, 26.5f, 26.5f), Mat(s.target.armour, 0.35f), 2.0f, 1.0f, 0.8f);
  // The two grooves split the pad into quadrants, one for each tube.
  r.Groove(Rect(15.6f, 5.5f, 16.4f, 26.5f), 0.6f);
  r.Groove(Rect(5.5f, 15.6f, 26.5f, 16.4f), 0.6f);
  // Four launch tubes with the missiles' noses showing.
  for (int i = 0; i < 4; ++i) {
    // i % 2 chooses the column and i / 2 the row. i = 0..3 gives (10.8,10.8), (21.2,10.8),
    // (10.8,21.2) and (21.2,21.2), each at the centre of a quadrant.
    float cx = i % 2 ? 21.2f : 10.8f, cy = i / 2 ? 21.2f : 10.8f;
    r.Part(Circle(cx, cy, 4.4f), Mat(Rgb(60, 60, 68)), 3.0f, 1.2f, 0.8f);
    r.Part(Circle(cx, cy, 3.0f), Mat(Rgb(36, 34, 40)), 2.0f, 0.3f, 0.3f);
    r.Part(Circle(cx, cy, 2.4f), Mat(Rgb(230, 230, 225), 0.6f, 26, 0), 2.3f, 2.6f, 2.4f, Profile::Dome);
    r.Paint(Circle(cx - 0.3f, cy - 0.3f, 1.1f), Rgb(220, 50, 40));
  }
  Lighting li = Ground();
  r.Emit(Circle(27.2f, 4.8f, 0.9f), s.target.lamp);
  Canvas img = r.Render(li);
  GlowDisc(img, 27.2f, 4.8f, 3, s.target.lamp, 0.7f);
  return img;
}

Canvas Fortress(const StageLook& s) {
  Relief r(64, 64, 3);
  const float c = 32;
  // Foundation and walls.
  r.Part(Poly({{10, 2}, {54, 2}, {62, 10}, {62, 54}, {54, 62}, {10, 62}, {2, 54}, {2, 10}}), Mat(s.target.armourDark), 0, 2.5f, 2.0f);
  r.Part(Poly({{12, 6}, {52, 6}, {58, 12}, {58, 52}, {52, 58}, {12, 58}, {6, 52}, {6, 12}}), Mat(s.target.armour, 0.3f), 2.5f, 3.0f, 2.5f);
  // A ring groove plus eight radial grooves, from radius 20 to 26 at 45° steps, cut round the
  // central turret.
  r.Groove(Ring(c, c, 19, 19.8f), 0.8f);
  for (int i = 0; i < 8; ++i) {
    float a = i * 3.14159265f / 4;
    r.Groove(Capsule(c + std::cos(a) * 20, c + std::sin(a) * 20, c + std::cos(a) * 26, c + std::sin(a) * 26, 0.45f), 0.6f);
  }
  // Corner towers.
  const float tw[4][2] = {{12, 12}, {52, 12}, {12, 52}, {52, 52}};
  // Each corner tower gets a short barrel that runs 7.5 pixels down from its centre, towards the
  // player.
  for (const auto& t : tw) {
    r.Part(Circle(t[0], t[1], 6.2f), Mat(s.target.armourDark, 0.3f), 4.0f, 2.0f, 1.5f);
    r.Part(Circle(t[0], t[1], 4.3f), Mat(s.target.armour, 0.5f, 22), 5.5f, 2.8f, 4.3f, Profile::Dome);
    r.Part(Rect(t[0] - 0.9f, t[1], t[0] + 0.9f, t[1] + 7.5f), Mat(Rgb(64, 64, 72), 0.5f), 6.5f, 1.0f, 0.9f, Profile::Dome);
  }
  // Main gun: a heavy twin cannon pointing down.
  r.Part(Rect(26.4f, 30, 30.6f, 61), Mat(Rgb(70, 70, 80), 0.55f, 26, 0), 7.0f, 2.6f, 2.1f, Profile::Dome);
  r.Part(Rect(33.4f, 30, 37.6f, 61), Mat(Rgb(70, 70, 80), 0.55f, 26, 0), 7.0f, 2.6f, 2.1f, Profile::Dome);
  r.Part(Rect(25.8f, 55, 31.2f, 62), Mat(Rgb(52, 52, 60)), 7.2f, 2.6f, 1.0f);
  r.Part(Rect(32.8f, 55, 38.2f, 62), Mat(Rgb(52, 52, 60)), 7.2f, 2.6f, 1.0f);
  // The main turret sits at y = 29, slightly above the middle, so the barrels that start at y = 30
  // reach almost to the bottom edge.
  r.Part(Circle(c, 29, 13), Mat(s.target.armourDark, 0.35f), 5.5f, 2.0f, 1.5f);
  r.Part(Circle(c, 29, 11), Mat(s.target.armour, 0.5f, 24), 7.0f, 6.0f, 11, Profile::Dome);
  r.Paint(Ring(c, 29, 7.6f, 8.6f), s.target.trim);
  r.Part(RoundRect(27, 19, 37, 24, 1.5f), Mat(s.target.armourDark, 0.5f), 11.5f, 1.2f, 0.8f);
  r.Emit(Rect(28.5f, 20.5f, 35.5f, 22.5f), s.target.lamp);
  for (const auto& t : tw) r.Emit(Circle(t[0] - 1.2f, t[1] - 1.5f, 0.9f), s.target.lamp);
  Lighting li = Ground();
  // The shadow is pushed further than the turret's 2.5 and the outline made thicker, to suit the
  // larger 64-pixel image.
  li.dropX = 3.5f;
  li.dropY = 3.5f;
  li.outlineWidth = 1.2f;
  Canvas img = r.Render(li);
  // The glow centres repeat the positions of the Emit calls: the middle of the window and each
  // tower lamp.
  GlowDisc(img, 32, 21.5f, 6, s.target.lamp, 0.6f);
  for (const auto& t : tw) GlowDisc(img, t[0] - 1.2f, t[1] - 1.5f, 3, s.target.lamp, 0.6f);
  return img;
}

// A scorched patch with a ragged edge, then broken pieces of the target on it; embers glow
// in the middle. The edge fades so the wreck sits in any ground.
Canvas Wreck(const StageLook& s, int size, uint64_t seed) {
  const float c = size / 2.0f;
  Canvas img(size, size);
  // Scorch mark, painted directly with soft alpha.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The coordinates are normalised so that d = 1 on the circle that touches the canvas edges.
      float dx = (x + 0.5f - c) / c, dy = (y + 0.5f - c) / c;
      float d = std::sqrt(dx * dx + dy * dy);
      // The noise coordinates span 32 units across any size, so both wreck sizes have the same
      // amount of detail relative to their size. The seed is cut to 32 bits here.
      float n = Fbm(x * 32.0f / size, y * 32.0f / size, 6, 3, 0, static_cast<uint32_t>(seed));
      // Noise moves the edge radius around 0.92, which makes the outline ragged. Alpha fades from
      // 1 to 0 over the 0.18 just inside that edge. With n = 0.5, pixels are fully opaque out to d
      // = 0.74.
      float edge = 0.92f + (n - 0.5f) * 0.45f;
      float a = 1 - Smooth(edge - 0.18f, edge, d);
      if (a <= 0) continue;
      Col col = Mix(s.scorch, Scale(s.scorch, 0.55f), n);
      // Opacity rises from 0.75 at the rim to 0.95 at the centre, times the edge fade.
      img.Over(x, y, col, a * (0.75f + 0.2f * (1 - d)));
    }
  // The debris is rendered on its own canvas and blitted over the scorch, so the scorch stays
  // underneath and unlit.
  Relief r(size, size, 3);
  Rng rng(seed);
  // The scale factor is 1 for a 32-pixel wreck and 2 for a 64-pixel one.
  const float k = size / 32.0f;
  int pieces = size > 32 ? 16 : 7;
  for (int i = 0; i < pieces; ++i) {
    // Pieces are placed at a random angle and 0.1 to 0.62 of the half size from the centre. For
    // size 32 that is 1.6 to 9.9 pixels.
    float a = rng.Range(0, 6.2832f), dist = rng.Range(0.1f, 0.62f) * c;
    float px = c + std::cos(a) * dist, py = c + std::sin(a) * dist;
    float len = rng.Range(1.5f, 3.8f) * k, wid = rng.Range(0.9f, 1.9f) * k, rot = rng.Range(0, 3.1416f);
    float ca = std::cos(rot), sa = std::sin(rot);
    // Four corners lie round (px, py), rotated by `rot`. Their unequal multipliers make each shard
    // an irregular quadrilateral instead of a rectangle.
    std::vector<Pt> quad = {{px + ca * len - sa * wid, py + sa * len + ca * wid},
                            {px - ca * len * 0.7f - sa * wid * 1.2f, py - sa * len * 0.7f + ca * wid * 1.2f},
                            {px - ca * len + sa * wid, py - sa * len - ca * wid},
                            {px + ca * len * 0.8f + sa * wid * 0.6f, py + sa * len * 0.8f - ca * wid * 0.6f}};
    // The piece's armour colour is pulled 30 to 60 % of the way towards the scorch colour.
    Col col = Mix(rng.Chance(0.5f) ? s.target.armourDark : s.target.armour, s.scorch, rng.Range(0.3f, 0.6f));
    r.Part(Poly(quad), Mat(col, 0.2f, 12, 0.15f), rng.Range(0, 1.5f), rng.Range(1.0f, 2.5f), 1.2f, Profile::Pillow);
  }
  // The gun mount's stump in the middle.
  r.Part(Circle(c, c, 4.5f * k), Mat(Rgb(50, 46, 44), 0.2f, 12, 0.2f), 0.5f, 2.0f, 2.0f, Profile::Pillow);
  r.Part(Circle(c, c, 2.6f * k), Mat(Rgb(26, 22, 22)), 0.0f, 0.5f, 1.0f);
  Lighting li;
  li.outlineWidth = 0.8f;
  li.outline = Rgb(20, 16, 14);
  li.dropX = 1.5f;
  li.dropY = 1.5f;
  li.dropAlpha = 0.35f;
  Canvas debris = r.Render(li);
  img.Blit(debris, 0, 0);
  // Embers.
  Rng er(seed * 7 + 1);
  int embers = size > 32 ? 9 : 4;
  for (int i = 0; i < embers; ++i) {
    // Embers stay within 0.45 of the half size, near the middle of the scorch.
    float a = er.Range(0, 6.2832f), dist = er.Range(0, 0.45f) * c;
    float ex = c + std::cos(a) * dist, ey = c + std::sin(a) * dist;
    // A wide orange glow is drawn first, then a small yellow core on top.
    GlowDisc(img, ex, ey, er.Range(1.5f, 3.0f) * k, Rgb(255, 120, 40), 0.9f);
    GlowDisc(img, ex, ey, 0.9f * k, Rgb(255, 230, 120), 0.9f);
  }
  return img;
}

}  // namespace

// Every stage writes five images into its own folder. Each wreck seed is fixed by stage and size,
// so each run draws the same wrecks, and each stage and size gets a different layout.
void MakeGroundTargets(Output& out) {
  for (int st = 1; st <= 3; ++st) {
    const StageLook& s = Look(st);
    std::string dir = std::string(s.folder) + "/";
    out.Png(dir + "teki101.png", Turret(s));
    out.Png(dir + "teki105.png", MissileSite(s));
    out.Png(dir + "teki110.png", Fortress(s));
    out.Png(dir + "baku01.png", Wreck(s, 32, 100 + st));
    out.Png(dir + "baku02.png", Wreck(s, 64, 200 + st));
  }
}

}  // namespace art
