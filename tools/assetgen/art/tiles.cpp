// The three tile sheets: 10 x 10 cells of 32 x 32 following the shared tile legend. Water, road
// and base pieces are drawn from their neighbour masks so that they join into terrain.
#include <algorithm>
#include <cmath>

#include "art_parts.h"
#include "tile_common.h"
#include "tiles.h"

namespace art {

namespace {

constexpr int kN = 1, kE = 2, kS = 4, kW = 8;
const float kPi = 3.14159265f;

float Frac(float v) { return v - std::floor(v); }

// Light direction on the map plane (towards the light): up and to the left.
const float kLx = -0.7071f, kLy = -0.7071f;

// Distance into a region from the sides of the tile whose neighbour is not of that region;
// large where no side bounds it. `wobble` bends the edge (natural shores), `round` rounds the
// corners where two bounded sides meet.
float EdgeDistance(int mask, float x, float y, float inset, float wobble, float round, uint32_t seed) {
  auto off = [&](float t, uint32_t s) {
    if (wobble <= 0) return inset;
    return inset + wobble * (Fbm(t, 0.5f, 16, 3, kTile, seed + s) - 0.5f) * 2;
  };
  const float big = 1000;
  float dN = (mask & kN) ? big : y - off(x, 1);
  float dS = (mask & kS) ? big : (kTile - y) - off(x, 1);
  float dW = (mask & kW) ? big : x - off(y, 2);
  float dE = (mask & kE) ? big : (kTile - x) - off(y, 2);
  float d = std::min({dN, dS, dW, dE});
  auto corner = [&](float a, float b) {
    if (a < round && b < round) d = std::min(d, round - std::hypot(round - a, round - b));
  };
  if (round > 0) {
    corner(dN, dE);
    corner(dE, dS);
    corner(dS, dW);
    corner(dW, dN);
  }
  return d;
}

// The gradient of a distance field, by differences; points into the region.
void Gradient(const auto& field, float x, float y, float& gx, float& gy) {
  gx = field(x + 0.5f, y) - field(x - 0.5f, y);
  gy = field(x, y + 0.5f) - field(x, y - 0.5f);
  float l = std::hypot(gx, gy);
  if (l > 1e-5f) {
    gx /= l;
    gy /= l;
  } else {
    gx = gy = 0;
  }
}

float SegDist(float x, float y, float x0, float y0, float x1, float y1) {
  float dx = x1 - x0, dy = y1 - y0;
  float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(x0 + dx * t - x, y0 + dy * t - y);
}

// Distance from the road's centre lines: from the middle to every side that has road.
float RoadDistance(int mask, float x, float y) {
  const float c = kTile / 2.0f;
  float d = std::hypot(x - c, y - c);
  if (mask & kN) d = std::min(d, SegDist(x, y, c, c, c, -2));
  if (mask & kS) d = std::min(d, SegDist(x, y, c, c, c, kTile + 2));
  if (mask & kW) d = std::min(d, SegDist(x, y, c, c, -2, c));
  if (mask & kE) d = std::min(d, SegDist(x, y, c, c, kTile + 2, c));
  return d;
}

// ---- water: rivers and lakes; canyons in the desert; open space in the fortress ----

Canvas WaterTile(int stage, int mask, int bridge = 0) {
  Canvas img = GroundTile(stage);
  const uint32_t seed = 4100 + stage;
  const float inset = stage == 1 ? 4.0f : (stage == 2 ? 3.5f : 5.0f);
  const float wob = stage == 3 ? 0.0f : 2.0f;
  auto field = [&](float x, float y) { return EdgeDistance(mask, x, y, inset, wob, 7.0f, seed); };
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float d = field(px, py);
      float gx, gy;
      Gradient(field, px, py, gx, gy);
      // The banks fall away into the region, so a bank faces the light where the region lies
      // away from it.
      float facing = gx * kLx + gy * kLy;
      Col g = img.At(x, y);
      if (stage == 1) {
        float ripple = std::sin((px * 0.4f + py * 0.9f) * kPi / 8 * 2 + Fbm(px, py, 8, 2, kTile, seed + 9) * 6);
        float depth = Clamp01((d - 2) / 10);
        Col water = Mix(Rgb(70, 150, 180), Rgb(30, 72, 134), depth);
        water = Add(water, Scale(Rgb(40, 60, 60), ripple > 0.85f ? 0.6f : 0));
        if (Hash2(x, y, seed + 3) > 0.985f) water = Mix(water, Rgb(200, 230, 240), 0.6f);
        Col c;
        if (d < -3) c = g;
        else if (d < -1) c = Mix(g, Rgb(196, 182, 128), Smooth(-3, -1.8f, d));
        else if (d < 0.5f) c = Mix(Rgb(196, 182, 128), Rgb(150, 140, 100), Smooth(-1, 0.5f, d));
        else if (d < 2.0f) c = Mix(Rgb(220, 238, 240), water, Smooth(0.8f, 2.0f, d));
        else c = water;
        img.At(x, y) = c;
      } else if (stage == 2) {
        // Canyon: a rim at the plateau's edge, a rock wall of strata and a dry bed below.
        float bed = Fbm(px, py, 12, 3, kTile, seed + 5);
        Col floor = Mix(Rgb(116, 74, 54), Rgb(100, 62, 46), Fbm(px, py, 6, 2, kTile, seed + 4));
        floor = Mix(floor, Rgb(186, 154, 116), Smooth(0.52f, 0.7f, bed) * 0.7f);  // dry silt
        if (Hash2(x, y, seed + 8) > 0.95f) floor = Scale(floor, 0.7f);
        if (Hash2(x, y, seed + 9) > 0.97f) floor = Rgb(170, 150, 130);
        floor = Scale(floor, 0.72f + 0.28f * Smooth(5.5f, 12, d));  // deep by the walls
        Col c;
        if (d < -1.5f) c = g;
        else if (d < 0.3f) c = Mix(g, Rgb(244, 220, 170), Smooth(-1.5f, -0.2f, d));
        else if (d < 5.5f) {
          float strata = 0.85f + 0.15f * std::sin(d * 3.0f + Fbm(px, py, 8, 2, kTile, seed + 6) * 4);
          float light = 0.62f + 0.38f * facing;
          c = Scale(Rgb(182, 104, 66), strata * light);
        } else {
          // The wall's own shadow falls on the floor below the lit side.
          float shade = facing < 0 ? 1 - 0.35f * (1 - Smooth(5.5f, 9, d)) : 1;
          c = Scale(floor, shade);
        }
        img.At(x, y) = c;
      } else {
        // Open space behind the plating's rim; the interior is left transparent.
        if (d < 0) continue;
        if (d < 1.0f) img.At(x, y) = Rgb(190, 198, 214);
        else if (d < 3.0f) {
          float stripe = Frac((px + py) / 6.0f) < 0.5f ? 1.0f : 0.0f;
          img.At(x, y) = Mix(Rgb(40, 36, 30), Rgb(226, 180, 40), stripe);
        } else if (d < 5.0f) {
          float lit = 0.55f + 0.45f * facing;
          img.At(x, y) = Scale(Rgb(70, 76, 92), d < 3.8f ? lit * 1.2f : lit * 0.7f);
        } else {
          img.At(x, y) = {};
          img.Alpha(x, y) = 0;
        }
      }
    }
  (void)bridge;
  return img;
}

// ---- roads: asphalt roads; desert tracks; lit conduits on the plating ----

Canvas RoadTile(int stage, int mask) {
  Canvas img = GroundTile(stage);
  const float hw = 8.0f;
  const bool straight = mask == (kN | kS) || mask == (kE | kW);
  const float c = kTile / 2.0f;
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float d = RoadDistance(mask, px, py);
      Col g = img.At(x, y);
      bool inJunction = std::fabs(px - c) < hw && std::fabs(py - c) < hw && !straight;
      bool onNS = (mask & (kN | kS)) && std::fabs(px - c) < 0.9f && (((mask & kN) && py < c) || ((mask & kS) && py >= c) || straight);
      bool onEW = (mask & (kE | kW)) && std::fabs(py - c) < 0.9f && (((mask & kW) && px < c) || ((mask & kE) && px >= c) || straight);
      if (stage == 1) {
        Col asphalt = Scale(Rgb(86, 88, 94), 0.9f + 0.2f * Hash2(x, y, 71));
        Col c2;
        if (d > hw + 2) c2 = g;
        else if (d > hw) c2 = Mix(Rgb(150, 140, 110), g, Smooth(hw, hw + 2, d));
        else if (d > hw - 1.0f) c2 = Rgb(60, 60, 66);
        else if (d > hw - 2.2f) c2 = Rgb(226, 226, 220);
        else c2 = asphalt;
        bool dash = (onNS && Frac(py / 16) < 0.5f) || (onEW && Frac(px / 16) < 0.5f);
        if (dash && !inJunction && d < hw - 2.5f) c2 = Rgb(240, 200, 60);
        img.At(x, y) = c2;
      } else if (stage == 2) {
        Col dirt = Mix(Rgb(166, 122, 78), Rgb(146, 104, 66), Fbm(px, py, 8, 2, kTile, 72));
        // Ruts run along the arms, so measure across the nearest arm.
        float across = std::min((mask & (kN | kS)) ? std::fabs(px - c) : 99.0f, (mask & (kE | kW)) ? std::fabs(py - c) : 99.0f);
        float rut = std::fabs(across - 4.5f);
        if (rut < 1.2f && !inJunction) dirt = Scale(dirt, 0.78f);
        if (rut < 0.5f && !inJunction) dirt = Scale(dirt, 0.85f);
        float edge = Smooth(hw - 1, hw + 1.0f, d + (Hash2(x, y, 73) - 0.5f) * 1.5f);
        img.At(x, y) = Mix(dirt, g, edge);
      } else {
        Col ch;
        if (d > hw + 1) ch = g;
        else if (d > hw - 0.5f) ch = Rgb(150, 160, 178);  // lit lip
        else if (d > hw - 2) ch = Rgb(30, 32, 42);
        else ch = Scale(Rgb(54, 58, 72), 0.95f + 0.1f * Hash2(x, y, 74));
        bool lamp = d > hw - 3.2f && d < hw - 2.0f && (Frac((px + py) / 8) < 0.35f);
        if (lamp) ch = Rgb(90, 230, 255);
        if ((onNS || onEW) && d < hw - 4) ch = Rgb(120, 130, 150);
        img.At(x, y) = ch;
      }
    }
  return img;
}

// ---- bases: concrete areas with a raised kerb where they end ----

Col PadSurface(int stage, float px, float py, int x, int y) {
  Col base = stage == 3 ? Rgb(84, 90, 104) : (stage == 2 ? Rgb(196, 182, 152) : Rgb(152, 154, 146));
  float n = Fbm(px, py, 16, 3, kTile, 900 + stage);
  Col c = Scale(base, 0.9f + 0.16f * n + 0.05f * (Hash2(x, y, 901) - 0.5f));
  bool seamX = Frac(px / 16) < 1 / 16.0f, seamY = Frac(py / 16) < 1 / 16.0f;
  if (seamX || seamY) c = Scale(c, 0.72f);
  if (stage == 3) {
    float fx = Frac(px / 16) * 16, fy = Frac(py / 16) * 16;
    if ((std::fabs(fx - 3) < 0.8f || std::fabs(fx - 13) < 0.8f) && (std::fabs(fy - 3) < 0.8f || std::fabs(fy - 13) < 0.8f))
      c = Rgb(150, 160, 176);
  } else if (Hash2(static_cast<int>(px / 16), static_cast<int>(py / 16), 903) > 0.6f) {
    float st = Fbm(px, py, 6, 2, kTile, 904);
    if (st > 0.62f) c = Scale(c, 0.88f);
  }
  return c;
}

Canvas PadTile(int stage, int mask, bool marking = true) {
  Canvas img = GroundTile(stage);
  auto field = [&](float x, float y) { return EdgeDistance(mask, x, y, 1.0f, 0, 3.0f, 0); };
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float d = field(px, py);
      if (d < 0) {
        // A little shadow on the ground below and right of the kerb.
        float gx, gy;
        Gradient(field, px, py, gx, gy);
        float away = gx * kLx + gy * kLy;  // > 0 where the pad lies towards the light
        if (d > -2 && away > 0.2f) img.At(x, y) = Scale(img.At(x, y), 0.7f + 0.15f * (-d));
        continue;
      }
      Col c = PadSurface(stage, px, py, x, y);
      if (d < 2.5f) {
        float gx, gy;
        Gradient(field, px, py, gx, gy);
        float facing = -(gx * kLx + gy * kLy);
        c = Scale(c, d < 0.8f ? 0.55f : 0.95f + 0.35f * facing);
      } else if (marking && d > 4 && d < 5.2f) {
        bool stripe = stage == 3 ? Frac((px + py) / 6) < 0.5f : true;
        c = stripe ? (stage == 3 ? Rgb(226, 180, 40) : Rgb(230, 200, 70)) : Rgb(40, 36, 30);
      }
      img.At(x, y) = c;
    }
  return img;
}

// ---- trigger pads and bridges ----

Canvas TurretPad(int stage, bool missile, bool empty) {
  Canvas img = GroundTile(stage);
  const float c = kTile / 2.0f;
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float d = missile ? 15.0f - std::max(std::fabs(px - c), std::fabs(py - c)) : 15.0f - std::hypot(px - c, py - c);
      if (d < -2) continue;
      if (d < 0) {
        if (px + py > kTile) img.At(x, y) = Scale(img.At(x, y), 0.72f);
        continue;
      }
      Col s = PadSurface(stage, px, py, x, y);
      float gx = px - c, gy = py - c;
      float l = std::max(0.01f, std::hypot(gx, gy));
      float facing = -(gx / l * kLx + gy / l * kLy);
      if (d < 2.0f) s = Scale(s, d < 0.7f ? 0.55f : 1.0f + 0.3f * facing);
      else if (d < 3.2f) s = missile ? (Frac((px + py) / 5) < 0.5f ? Rgb(230, 190, 40) : Rgb(40, 36, 30)) : Rgb(226, 200, 70);
      if (empty && std::fabs(std::hypot(px - c, py - c) - 6) < 0.8f) s = Rgb(226, 200, 70);
      if (empty && std::hypot(px - c, py - c) < 4.5f) s = Scale(s, 0.75f + 0.25f * ((x + y) % 2));
      img.At(x, y) = s;
    }
  return img;
}

Canvas Bridge(int stage, bool northSouth) {
  // Drawn for the north-south case, then turned for east-west. The water runs on under the
  // deck on both sides, so wide rivers keep no shore in their middle.
  Canvas under = WaterTile(stage, kN | kE | kS | kW);
  Canvas img = under;
  const float x0 = 6, x1 = 26;
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      if (px >= x1 && px < x1 + 3 && stage != 3) {  // the deck's shadow on what lies below
        img.At(x, y) = Scale(img.At(x, y), 0.6f);
        continue;
      }
      if (px < x0 || px >= x1) continue;
      Col c;
      if (px < x0 + 2 || px >= x1 - 2) {
        bool post = Frac(py / 8) < 0.25f;
        c = stage == 2 ? Rgb(120, 84, 52) : Rgb(170, 176, 186);
        if (post) c = Scale(c, 1.25f);
        if (px >= x1 - 1 || px < x0 + 0.5f) c = Scale(c, 0.6f);
      } else if (stage == 1) {
        c = Scale(Rgb(86, 88, 94), 0.9f + 0.2f * Hash2(x, y, 71));
        if (std::fabs(px - 16) < 0.9f && Frac(py / 16) < 0.5f) c = Rgb(240, 200, 60);
        if (px < x0 + 3.2f || px >= x1 - 3.2f) c = Rgb(226, 226, 220);
      } else if (stage == 2) {
        c = Scale(Rgb(164, 120, 74), 0.85f + 0.3f * Hash2(static_cast<int>(py / 4), 0, 75));
        if (Frac(py / 4) < 0.25f) c = Scale(c, 0.7f);
      } else {
        c = Rgb(92, 100, 118);
        if (Frac(py / 8) < 0.15f) c = Rgb(60, 64, 78);
        if (std::fabs(px - 16) < 1.2f) c = Rgb(90, 230, 255);
      }
      img.At(x, y) = c;
      img.Alpha(x, y) = 1;
    }
  if (northSouth) return img;
  Canvas turned(kTile, kTile);
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      // East-west: the same deck turned a quarter; its shadow still falls below it.
      int sx = y, sy = kTile - 1 - x;
      turned.At(x, y) = img.At(sx, sy);
      turned.Alpha(x, y) = img.Alpha(sx, sy);
    }
  // The turn moved the shadow to the deck's top; repaint the water and shadow below instead.
  Canvas ew = WaterTile(stage, kN | kE | kS | kW);
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      float py = y + 0.5f;
      if (py >= x0 && py < x1) {
        ew.At(x, y) = turned.At(x, y);
        ew.Alpha(x, y) = turned.Alpha(x, y);
      } else if (py >= x1 && py < x1 + 3 && stage != 3) {
        ew.At(x, y) = Scale(ew.At(x, y), 0.6f);
      }
    }
  return ew;
}

Canvas GroundVariant(int stage, int v) {
  // 1..15: the plain ground with a detail of its own, placed by a seeded generator.
  Canvas img = GroundTile(stage);
  Rng rng(7000 + stage * 100 + v);
  const int kind = v % 5;
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      Col c = img.At(x, y);
      float n = Fbm(px + v * 7, py + v * 3, 10, 3, 0, 7100 + v);
      float patch = Smooth(0.55f, 0.7f, n) * Smooth(15, 9, std::hypot(px - 16, py - 16));
      if (stage == 1) {
        if (kind == 0) c = Mix(c, Rgb(60, 104, 44), patch);               // dark lush grass
        else if (kind == 1) c = Mix(c, Rgb(132, 112, 70), patch * 0.9f);  // a bare earth patch
        else if (kind == 2) c = Mix(c, Rgb(126, 166, 72), patch);         // sunlit grass
      } else if (stage == 2) {
        if (kind == 0) c = Mix(c, Rgb(236, 210, 160), patch);             // pale drift
        else if (kind == 1) {                                              // dried mud cracks
          float cell = Fbm(px, py, 5, 1, kTile, 7200 + v);
          float crack = std::fabs(Frac(cell * 6) - 0.5f);
          c = Mix(c, Rgb(176, 140, 96), patch);
          if (crack < 0.06f && patch > 0.3f) c = Scale(c, 0.7f);
        } else if (kind == 2) c = Mix(c, Rgb(196, 150, 96), patch);       // reddish sand
      } else {
        if (kind == 0) c = Mix(c, Rgb(70, 76, 88), patch * 0.8f);          // grime
        else if (kind == 1) c = Mix(c, Rgb(120, 90, 70), patch * 0.5f);    // rust
        else if (kind == 2) c = Mix(c, Rgb(130, 140, 156), patch * 0.6f);  // polished panel
      }
      img.At(x, y) = c;
    }
  // Small scattered things: tufts and flowers, pebbles, bolts and vents.
  int count = kind == 3 ? 14 : (kind == 4 ? 6 : 4);
  for (int i = 0; i < count; ++i) {
    int x = rng.Int(2, 29), y = rng.Int(2, 29);
    if (stage == 1) {
      if (kind == 4) {  // flowers
        Col petal = rng.Chance(0.5f) ? Rgb(240, 230, 120) : (rng.Chance(0.5f) ? Rgb(240, 240, 250) : Rgb(230, 120, 160));
        img.At(x, y) = petal;
        img.At(x + 1, y) = Scale(petal, 0.8f);
        img.At(x, y + 1) = Scale(petal, 0.8f);
      } else {  // grass tufts
        img.At(x, y) = Rgb(150, 190, 96);
        img.At(x, y + 1) = Rgb(56, 96, 40);
        img.At(x + 1, y + 1) = Rgb(56, 96, 40);
      }
    } else if (stage == 2) {  // pebbles
      Col p = rng.Chance(0.5f) ? Rgb(150, 120, 90) : Rgb(120, 100, 84);
      img.At(x, y) = Scale(p, 1.3f);
      img.At(x + 1, y) = p;
      img.At(x, y + 1) = p;
      img.At(x + 1, y + 1) = Scale(p, 0.6f);
    } else {  // bolts
      img.At(x, y) = Rgb(160, 170, 186);
      img.At(x + 1, y + 1) = Rgb(44, 48, 60);
    }
  }
  if (stage == 3 && (v == 5 || v == 10 || v == 15)) {
    // A floor grate.
    for (int y = 8; y < 24; ++y)
      for (int x = 8; x < 24; ++x)
        img.At(x, y) = (y % 3 == 0) ? Rgb(30, 32, 40) : ((y % 3 == 1) ? Rgb(120, 128, 146) : Rgb(84, 90, 104));
    for (int i = 8; i < 24; ++i) {
      img.At(i, 7) = Rgb(50, 54, 66);
      img.At(7, i) = Rgb(50, 54, 66);
      img.At(i, 24) = Rgb(150, 160, 176);
      img.At(24, i) = Rgb(150, 160, 176);
    }
  }
  return img;
}

Canvas TileFor(int stage, int n) {
  using namespace tiles;
  if (n == kGround) return GroundTile(stage);
  if (n < kWater) return GroundVariant(stage, n);
  if (n < kRoad) return WaterTile(stage, n - kWater);
  if (n < kPad) return RoadTile(stage, n - kRoad);
  if (n < kDecor) return PadTile(stage, n - kPad);
  if (n < kTurretSmall) return DecorTile(stage, n - kDecor);
  if (n == kTurretSmall) return TurretPad(stage, false, false);
  if (n == kTurretMissile) return TurretPad(stage, true, false);
  if (n == kEmptyPad) return TurretPad(stage, false, true);
  if (n == kFortress) return PadTile(stage, kE | kS);
  if (n == kBridgeNS) return Bridge(stage, true);
  if (n == kBridgeEW) return Bridge(stage, false);
  return ExtraTile(stage, n - kExtra);
}

}  // namespace

void MakeTileSheets(Output& out) {
  for (int stage = 1; stage <= 3; ++stage) {
    Canvas sheet(10 * kTile, 10 * kTile);
    for (int n = 0; n < 100; ++n) {
      Canvas t = TileFor(stage, n);
      const int ox = (n % 10) * kTile, oy = (n / 10) * kTile;
      for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
          sheet.At(ox + x, oy + y) = t.At(x, y);
          sheet.Alpha(ox + x, oy + y) = t.Alpha(x, y);
        }
    }
    // The fortress sheet has see-through space; the others are solid.
    out.Png(Look(stage).sheet, sheet, stage == 3);
  }
}

}  // namespace art
