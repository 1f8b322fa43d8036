// The ground of each stage and the things that stand on it: trees, rocks, buildings, vehicles,
// machinery, craters and lights.
#include <cmath>
#include <functional>

#include "tile_common.h"

namespace art {

namespace {

// Used as a plain float so every angle below stays in single precision.
const float kPi = 3.14159265f;
float Frac(float v) { return v - std::floor(v); }

// Grass mixes two greens by noise, then varies each pixel by a hash of its coordinates wrapped
// with & 31, so x = 33.5 hashes like x = 1.5 and the speckle repeats every tile.
Col Grass(float x, float y) {
  float n = Fbm(x, y, 16, 4, kTile, 11);
  Col c = Mix(Rgb(66, 116, 48), Rgb(104, 152, 62), n);
  int ix = static_cast<int>(std::floor(x)) & 31, iy = static_cast<int>(std::floor(y)) & 31;
  float h = Hash2(ix, iy, 12);
  c = Scale(c, 0.94f + 0.12f * h);
  // Pixels whose seed-13 hash passes 0.93 become the light blades, mixed 55% toward a pale green.
  if (Hash2(ix, iy, 13) > 0.93f) c = Mix(c, Rgb(150, 190, 92), 0.55f);
  // The same test is made on the row below, wrapping row 31 to row 0, so the pixel just above each
  // light blade is darkened to 80%.
  if (Hash2(ix, (iy + 1) & 31, 13) > 0.93f) c = Scale(c, 0.8f);  // each light blade has a dark foot
  return c;
}

// Sand ripples come from a sine of period 8 in y, four ridges to a tile. They are bent by a sine
// of period kTile in x and shifted by noise, so the ridges waver but still meet at the tile edges.
Col Sand(float x, float y) {
  float n = Fbm(x, y, 16, 3, kTile, 21);
  float rip = std::sin(y * 2 * kPi / 8 + std::sin(x * 2 * kPi / kTile) * 1.6f + n * 3);
  // The mix factor is 0.5 + 0.3·rip plus noise. With rip = 1 and n = 0.5 it is 0.8, close to the
  // lighter sand. Clamp01 keeps strong noise inside 0..1.
  Col c = Mix(Rgb(204, 170, 114), Rgb(230, 200, 146), Clamp01(0.5f + 0.3f * rip + (n - 0.5f) * 0.8f));
  int ix = static_cast<int>(std::floor(x)) & 31, iy = static_cast<int>(std::floor(y)) & 31;
  c = Scale(c, 0.95f + 0.1f * Hash2(ix, iy, 22));
  return c;
}

// Plating splits the tile into 2×2 panels of 16 pixels. fx and fy are the position inside a panel,
// and ix/16, iy/16 pick the panel.
Col Plating(float x, float y) {
  int ix = static_cast<int>(std::floor(x)) & 31, iy = static_cast<int>(std::floor(y)) & 31;
  int fx = ix % 16, fy = iy % 16;
  // One hash per panel gives each whole panel its own grey.
  float tone = Hash2(ix / 16, iy / 16, 31);
  Col c = Mix(Rgb(92, 100, 116), Rgb(112, 120, 136), tone);
  c = Scale(c, 0.96f + 0.08f * Fbm(x, y, 8, 2, kTile, 32));
  if (Hash2(ix, iy, 33) > 0.97f) c = Scale(c, 1.12f);
  // The seam row and column return at once, so no glint, bevel or rivet is ever drawn over them.
  if (fx == 0 || fy == 0) return Rgb(42, 46, 58);
  // A light line just inside the top and left seams and a dark line along the far edges give each
  // panel a raised bevel.
  if (fx == 1 || fy == 1) c = Scale(c, 1.22f);
  if (fx == 15 || fy == 15) c = Scale(c, 0.75f);
  // Four rivets per panel, at offsets 3 and 12. The pixel one step down and right of each is
  // darkened to 70%, so every rivet has a small shadow.
  if ((fx == 3 || fx == 12) && (fy == 3 || fy == 12)) c = Rgb(160, 170, 186);
  if ((fx == 4 || fx == 13) && (fy == 4 || fy == 13)) c = Scale(c, 0.7f);
  return c;
}

using Build = std::function<void(Relief&, int stage)>;

// Every object tile follows the same order: the plain ground first, then the shapes built into a
// kTile-sized Relief, then the relief rendered with OnGround(drop) and blitted at the origin.
// Taller pieces pass a larger drop so their shadows fall farther.
Canvas OnTile(int stage, const Build& build, float drop = 2.0f) {
  Canvas img = GroundTile(stage);
  Relief r(kTile, kTile, 4);
  build(r, stage);
  img.Blit(r.Render(OnGround(drop)), 0, 0);
  return img;
}

// base raises the clump above the ground, so clumps placed later can sit on top of earlier ones.
// The Bump then roughens the dome with noise seeded per clump.
void LeafClump(Relief& r, float cx, float cy, float rad, Col leaf, float base, uint32_t seed) {
  r.Part(Circle(cx, cy, rad), Mat(leaf, 0.12f, 10, 0.25f), base, rad * 0.9f, rad, Profile::Dome);
  r.Bump(Circle(cx, cy, rad), [=](float x, float y) { return (Fbm(x, y, 3, 2, 0, seed) - 0.5f) * 1.6f; });
}

// A dark clump the full radius is laid first. Four smaller clumps at 0.55·rad are set on a ring of
// 0.4·rad at random angles and raised by 0.4·rad to form the lit crown. The seed fixes the angles,
// so a given seed always draws the same tree.
void RoundTree(Relief& r, float cx, float cy, float rad, Col leaf, uint32_t seed) {
  Rng g(seed);
  LeafClump(r, cx, cy, rad, Scale(leaf, 0.85f), 0, seed);
  for (int i = 0; i < 4; ++i) {
    float a = g.Range(0, 2 * kPi), d = rad * 0.4f;
    LeafClump(r, cx + std::cos(a) * d, cy + std::sin(a) * d, rad * 0.55f, leaf, rad * 0.4f, seed + i + 1);
  }
}

// Three star layers, each 28% smaller than the one below. For layer 2 that is 1 − 0.56 = 0.44 of
// rad. Each layer is turned 0.2 rad, raised 2.5, and lightened from 0.8 to 1.1 of the leaf colour.
void Conifer(Relief& r, float cx, float cy, float rad, Col leaf) {
  for (int layer = 0; layer < 3; ++layer) {
    float rr = rad * (1 - layer * 0.28f);
    std::vector<Pt> star;
    for (int i = 0; i < 16; ++i) {
      float a = i * kPi / 8 + layer * 0.2f;
      // Even points of the 16 reach the full radius and odd points 0.6 of it, which gives eight
      // spikes.
      float d = (i % 2 ? 0.6f : 1.0f) * rr;
      star.push_back({cx + std::cos(a) * d, cy + std::sin(a) * d});
    }
    r.Part(Poly(star), Mat(Scale(leaf, 0.8f + layer * 0.15f), 0.1f, 10, 0.2f), layer * 2.5f, 2.5f, rr * 0.6f, Profile::Dome);
  }
}

// Seven fronds spaced evenly with up to ±0.2 rad of jitter. Each frond is a green capsule at
// height 3 with a thin pale midrib painted along it.
void Palm(Relief& r, float cx, float cy, float rad, uint32_t seed) {
  Rng g(seed);
  for (int i = 0; i < 7; ++i) {
    float a = i * 2 * kPi / 7 + g.Range(-0.2f, 0.2f);
    float ex = cx + std::cos(a) * rad, ey = cy + std::sin(a) * rad;
    r.Part(Capsule(cx, cy, ex, ey, 2.0f), Mat(Rgb(78, 140, 54), 0.15f, 10, 0.2f), 3.0f, 1.5f, 2.0f, Profile::Dome);
    r.Paint(Capsule(cx, cy, ex, ey, 0.5f), Rgb(150, 190, 80));
  }
  // The trunk top is placed at height 4, above the fronds' base of 3, so it caps the point where
  // they meet.
  r.Part(Circle(cx, cy, 2.2f), Mat(Rgb(120, 90, 50)), 4.0f, 1.5f, 2, Profile::Dome);
}

void Boulder(Relief& r, float cx, float cy, float rad, Col rock, uint32_t seed) {
  Rng g(seed);
  std::vector<Pt> pts;
  for (int i = 0; i < 9; ++i) {
    // Nine vertices at radii jittered between 0.75 and 1.05 of rad. The y offsets are squashed to
    // 85%, so the rock is lumpy and slightly wider than tall.
    float a = i * 2 * kPi / 9, d = rad * g.Range(0.75f, 1.05f);
    pts.push_back({cx + std::cos(a) * d, cy + std::sin(a) * d * 0.85f});
  }
  r.Part(Poly(pts), Mat(rock, 0.2f, 12, 0.18f), 0, rad * 0.8f, rad * 0.8f, Profile::Pillow);
  r.Bump(Poly(pts), [=](float x, float y) { return (Fbm(x, y, 4, 2, 0, seed) - 0.5f) * 1.4f; });
}

void House(Relief& r, float x0, float y0, float x1, float y1, Col roof, Col wall) {
  r.Part(Rect(x0, y0, x1, y1), Mat(wall), 0, 3, 0.5f);
  // The roof overhangs the walls by 0.5 on every side and starts at the wall height of 3. Its
  // height and the following argument grow with the house depth y1 − y0.
  r.Part(Rect(x0 - 0.5f, y0 - 0.5f, x1 + 0.5f, y1 + 0.5f), Mat(roof, 0.2f, 12, 0.1f), 3, (y1 - y0) * 0.35f, (y1 - y0) / 2);
  // Roof grooves run every 3 pixels from x0 + 2 and stop short of the right edge.
  for (float x = x0 + 2; x < x1 - 1; x += 3) r.Groove(Rect(x, y0, x + 0.5f, y1), 0.2f);
}

// The tank faces down the tile. Its tracks run x 7–12 and 20–25 with a tread groove every 2
// pixels, the hull sits between them, and the barrel runs from the turret to y = 31.
void Tank(Relief& r, Col body, Col dark) {
  r.Part(RoundRect(7, 6, 12, 27, 1.5f), Mat(Rgb(50, 48, 44)), 0, 2.5f, 1);
  r.Part(RoundRect(20, 6, 25, 27, 1.5f), Mat(Rgb(50, 48, 44)), 0, 2.5f, 1);
  for (float y = 7; y < 27; y += 2) {
    r.Groove(Rect(7, y, 12, y + 0.6f), 0.4f);
    r.Groove(Rect(20, y, 25, y + 0.6f), 0.4f);
  }
  r.Part(RoundRect(9, 7, 23, 26, 2), Mat(body, 0.3f, 16, 0.06f), 1, 3, 1.5f);
  r.Part(Rect(14.8f, 16, 17.2f, 31), Mat(dark, 0.4f), 5, 1.3f, 1.1f, Profile::Dome);
  // The turret is drawn after the barrel and at a lower base. The barrel starts at y = 16, inside
  // the turret, so only the part beyond the turret shows.
  r.Part(Circle(16, 15, 5.2f), Mat(body, 0.4f, 20), 4, 3, 5.2f, Profile::Dome);
  r.Part(Circle(14.5f, 13.5f, 1.4f), Mat(dark), 7, 0.6f, 0.8f, Profile::Dome);
}

void Truck(Relief& r, Col body, Col cargo) {
  // The cab sits at the bottom with a painted windscreen, and the grooved cargo bed above it. Like
  // the tank, the truck faces down the tile.
  r.Part(RoundRect(10, 19, 22, 27, 1.5f), Mat(body, 0.35f), 0, 3.5f, 1.2f, Profile::Pillow);
  r.Paint(Rect(11, 24.5f, 21, 26.5f), Rgb(120, 170, 200));
  r.Part(RoundRect(9.5f, 4, 22.5f, 18.5f, 0.8f), Mat(cargo, 0.2f, 12, 0.08f), 0, 4.5f, 1.0f);
  for (float y = 6; y < 18; y += 3) r.Groove(Rect(9.5f, y, 22.5f, y + 0.5f), 0.3f);
}

void FuelTanks(Relief& r, Col shell) {
  r.Part(RoundRect(3, 13, 29, 19, 1), Mat(Rgb(90, 90, 96)), 0, 1, 0.5f);
  r.Part(Circle(10, 16, 7.2f), Mat(shell, 0.55f, 24), 0, 6, 7.2f, Profile::Dome);
  r.Part(Circle(23, 16, 6.0f), Mat(shell, 0.55f, 24), 0, 5, 6.0f, Profile::Dome);
  // The red band is painted only on the larger tank.
  r.Paint(Ring(10, 16, 4.4f, 5.0f), Rgb(200, 60, 40));
}

// Ten sandbags on a ring of radius 10 around the centre, every 36°, enclose a dark floor. A gun
// barrel points down from the centre.
void Bunker(Relief& r, Col bags) {
  for (int i = 0; i < 10; ++i) {
    float a = i * 2 * kPi / 10;
    float x = 16 + std::cos(a) * 10, y = 16 + std::sin(a) * 10;
    r.Part(Ellipse(x, y, 3.6f, 2.6f), Mat(bags, 0.1f, 10, 0.15f), 0, 2.5f, 2.5f, Profile::Pillow);
  }
  r.Part(Circle(16, 16, 7), Mat(Rgb(60, 54, 44)), 0, 0.3f, 1);
  r.Part(Rect(15, 16, 17, 28), Mat(Rgb(50, 50, 56), 0.4f), 2, 1, 1, Profile::Dome);
}

void Radar(Relief& r, Col frame) {
  r.Part(Rect(12, 12, 20, 20), Mat(frame), 0, 2, 1);
  r.Part(Ellipse(15, 14, 11, 9), Mat(Rgb(220, 224, 228), 0.5f, 20), 2, 3, 9, Profile::Dome);
  // The negative bump hollows the dish: 3.5 deep at its centre, falling as 1 − d² to 0 at the
  // inner ellipse edge, where d = 1.
  r.Bump(Ellipse(15, 14, 8, 6.5f), [](float x, float y) {
    float d = std::hypot((x - 15) / 8, (y - 14) / 6.5f);
    return -(1 - d * d) * 3.5f;
  });
  r.Part(Capsule(15, 14, 19, 9, 0.7f), Mat(Rgb(80, 80, 88)), 3, 1, 0.5f);
  r.Emit(Circle(19, 9, 1.0f), Rgb(255, 80, 60));
}

// Each row is x, y and side length. The random height and the shade of each box come from the
// seed. The two diagonal grooves inset by 1 pixel draw an X brace on every lid.
void Crates(Relief& r, Col wood, uint32_t seed) {
  Rng g(seed);
  const float boxes[4][3] = {{6, 6, 9}, {17, 5, 9}, {8, 17, 10}, {20, 16, 7}};
  for (const auto& b : boxes) {
    float h = g.Range(2.5f, 4.5f);
    r.Part(Rect(b[0], b[1], b[0] + b[2], b[1] + b[2]), Mat(Scale(wood, g.Range(0.85f, 1.1f)), 0.15f, 10, 0.1f), 0, h, 0.8f);
    r.Groove(Capsule(b[0] + 1, b[1] + 1, b[0] + b[2] - 1, b[1] + b[2] - 1, 0.35f), 0.3f);
    r.Groove(Capsule(b[0] + b[2] - 1, b[1] + 1, b[0] + 1, b[1] + b[2] - 1, 0.35f), 0.3f);
  }
}

// The broken walls of a small building, rubble inside.
void Ruin(Relief& r, Col stone) {
  // The walls are a 3-pixel ring: the 22-pixel square minus the 16-pixel one. The gaps cut out
  // three breaches, one of them a slanted polygon at the lower left.
  Shape walls = Minus(Rect(5, 5, 27, 27), Rect(8, 8, 24, 24));
  Shape gaps = Union(Union(Rect(13, 3, 19, 10), Rect(22, 16, 29, 21)), Poly({{3, 20}, {12, 22}, {10, 29}, {3, 29}}));
  r.Part(Minus(walls, gaps), Mat(stone, 0.15f, 10, 0.2f), 0, 4, 1);
  // One stretch of the top-left wall is raised a further 2 on top of the height-4 wall, with the
  // breaches cut from it as well.
  r.Part(Minus(Rect(5, 5, 12, 8), gaps), Mat(stone, 0.15f, 10, 0.2f), 4, 2, 0.8f);
  // The fixed seed means the rubble inside lies in the same spots on every stage.
  Rng g(55);
  for (int i = 0; i < 7; ++i) {
    float x = g.Range(10, 22), y = g.Range(10, 22);
    r.Part(Circle(x, y, g.Range(1.0f, 2.2f)), Mat(Scale(stone, 0.8f), 0.1f, 10, 0.2f), 0, 1.5f, 1, Profile::Pillow);
  }
}

// The cactus is seen from above: two arms run from the centre to the upper left and lower right,
// each ending in a raised tip. The tall central body is drawn last.
void Cactus(Relief& r) {
  Material g = Mat(Rgb(80, 146, 76), 0.2f, 12, 0.1f);
  r.Part(Capsule(16, 16, 6, 12, 3.0f), g, 2, 4, 3.0f, Profile::Dome);
  r.Part(Capsule(16, 16, 26, 22, 3.0f), g, 2, 4, 3.0f, Profile::Dome);
  r.Part(Circle(6, 12, 3.6f), g, 3, 6, 3.6f, Profile::Dome);
  r.Part(Circle(26, 22, 3.6f), g, 3, 6, 3.6f, Profile::Dome);
  r.Part(Circle(16, 16, 6.5f), g, 0, 10, 6.5f, Profile::Dome);
  // Eight ribs, one every 45°, grooved from radius 2 to radius 6 on the body.
  for (int k = 0; k < 8; ++k) {
    float a = k * kPi / 4;
    r.Groove(Capsule(16 + std::cos(a) * 2, 16 + std::sin(a) * 2, 16 + std::cos(a) * 6, 16 + std::sin(a) * 6, 0.35f), 0.6f);
  }
  r.Emit(Circle(15, 15, 1.0f), Rgb(250, 120, 160));
}

void DryBush(Relief& r, uint32_t seed) {
  Rng g(seed);
  // Fourteen twigs of random angle and length from 5 to 10 spread out from the centre, with a
  // small clump at the root.
  for (int i = 0; i < 14; ++i) {
    float a = g.Range(0, 2 * kPi), l = g.Range(5, 10);
    r.Part(Capsule(16, 16, 16 + std::cos(a) * l, 16 + std::sin(a) * l, 0.6f), Mat(Rgb(130, 100, 64), 0.1f), 0.5f, 1.2f, 0.6f, Profile::Dome);
  }
  r.Part(Circle(16, 16, 2.5f), Mat(Rgb(110, 86, 56)), 1, 1.5f, 2, Profile::Dome);
}

void Tent(Relief& r, Col cloth) {
  // One rectangle of height 8 forms the canvas. The painted stripe down the middle marks the
  // ridge.
  r.Part(Rect(6, 6, 26, 26), Mat(cloth, 0.15f, 10, 0.08f), 0, 8, 10);
  r.Paint(Rect(15.5f, 6, 16.5f, 26), Scale(cloth, 0.7f));
}

void Vent(Relief& r) {
  r.Part(Circle(16, 16, 12), Mat(Rgb(84, 92, 108), 0.4f), 0, 2.5f, 1.5f);
  r.Part(Circle(16, 16, 9.5f), Mat(Rgb(24, 26, 34)), 0, 0.5f, 0.5f);
  // Five fan blades, one every 72°. Each is a triangle from the hub spanning 0.7 rad, set just
  // above the dark hole.
  for (int i = 0; i < 5; ++i) {
    float a = i * 2 * kPi / 5;
    r.Part(Poly({{16, 16}, {16 + std::cos(a) * 9, 16 + std::sin(a) * 9}, {16 + std::cos(a + 0.7f) * 9, 16 + std::sin(a + 0.7f) * 9}}),
           Mat(Rgb(150, 158, 174), 0.5f, 20), 0.3f, 1.2f, 1.5f);
  }
  r.Part(Circle(16, 16, 2.5f), Mat(Rgb(200, 170, 60), 0.6f), 1.5f, 1.2f, 2, Profile::Dome);
}

void Solar(Relief& r) {
  r.Part(Rect(3, 5, 29, 27), Mat(Rgb(70, 76, 90)), 0, 2, 0.8f);
  // A 5×4 grid of cells, each 4.3 pixels on a 5-pixel pitch. That spans x 4.5–28.8 and y 6.5–25.8,
  // inside the frame at 3–29 and 5–27.
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 5; ++i)
      r.Part(Rect(4.5f + i * 5, 6.5f + j * 5, 8.8f + i * 5, 10.8f + j * 5), Mat(Rgb(40, 70, 150), 0.9f, 30, 0.05f), 2, 0.5f, 0.3f);
}

void Pipes(Relief& r) {
  Material m = Mat(Rgb(150, 140, 120), 0.5f, 22, 0.04f);
  // Both pipes reach 2 pixels past the tile on each side, so they are cut at the edges and meet
  // pipes on the neighbouring tiles at y = 10 and x = 20.
  r.Part(Capsule(-2, 10, 34, 10, 2.6f), m, 0, 2.6f, 2.6f, Profile::Dome);
  r.Part(Capsule(20, -2, 20, 34, 2.6f), Mat(Rgb(120, 150, 170), 0.5f, 22), 0, 3.2f, 2.6f, Profile::Dome);
  r.Part(RoundRect(16, 6, 24, 14, 1.5f), Mat(Rgb(90, 96, 110), 0.4f), 2, 3, 1.5f);
  r.Emit(Circle(20, 10, 1), Rgb(90, 230, 255));
}

void Sphere(Relief& r, Col shell) {
  // Four support legs on the diagonals, at 45°, 135°, 225° and 315°, reach radius 13 and show
  // beyond the shell of radius 10.5.
  for (int i = 0; i < 4; ++i) {
    float a = kPi / 4 + i * kPi / 2;
    r.Part(Capsule(16, 16, 16 + std::cos(a) * 13, 16 + std::sin(a) * 13, 1.2f), Mat(Rgb(80, 84, 96)), 0, 2, 1);
  }
  r.Part(Circle(16, 16, 10.5f), Mat(shell, 0.6f, 26), 1, 9, 10.5f, Profile::Dome);
  r.Paint(Ring(16, 16, 7, 7.8f), Rgb(200, 60, 40));
}

void Containers(Relief& r) {
  const Col cols[3] = {Rgb(180, 70, 50), Rgb(60, 110, 170), Rgb(200, 160, 60)};
  // Three rows on an 8.5-pixel pitch. The middle row (i % 2 = 1) is shifted 4 pixels right, and
  // each container has a rib groove every 2 pixels.
  for (int i = 0; i < 3; ++i) {
    float y = 4 + i * 8.5f;
    r.Part(Rect(4 + (i % 2) * 4, y, 24 + (i % 2) * 4, y + 7.5f), Mat(cols[i], 0.25f, 14, 0.05f), 0, 4, 0.7f);
    for (float x = 6 + (i % 2) * 4; x < 24 + (i % 2) * 4; x += 2) r.Groove(Rect(x, y, x + 0.5f, y + 7.5f), 0.3f);
  }
}

void Hangar(Relief& r, Col shell) {
  // The whole roof is one Dome-profiled rectangle. Grooves every 4 pixels mark the arch ribs, and
  // a dark strip at the bottom edge is the door.
  r.Part(Rect(3, 4, 29, 28), Mat(shell, 0.35f, 16, 0.04f), 0, 9, 12, Profile::Dome);
  for (float x = 6; x < 28; x += 4) r.Groove(Rect(x, 4, x + 0.5f, 28), 0.4f);
  r.Part(Rect(9, 26, 23, 29), Mat(Rgb(40, 44, 54)), 0, 1, 0.5f);
}

void Hatch(Relief& r) {
  r.Part(Circle(16, 16, 11), Mat(Rgb(80, 86, 100), 0.4f), 0, 2, 1.2f);
  r.Part(Circle(16, 16, 8.5f), Mat(Rgb(110, 118, 134), 0.5f, 20), 1, 1, 0.8f);
  // The angle around the hatch is taken as a fraction of a turn and multiplied by 12. Half of each
  // twelfth is yellow, so six yellow and six dark stripes alternate. For example, an angle of 0
  // gives 0 and yellow, and π/12 gives 0.5 and dark.
  r.PaintFn(Ring(16, 16, 9.2f, 10.6f), [](float x, float y) {
    return Frac(std::atan2(y - 16, x - 16) / (2 * kPi) * 12) < 0.5f ? Rgb(226, 180, 40) : Rgb(40, 36, 30);
  });
  r.Groove(Rect(15.6f, 7.5f, 16.4f, 24.5f), 0.5f);
}

void Beacon(Relief& r, Col lamp) {
  r.Part(Circle(16, 16, 6), Mat(Rgb(90, 94, 104), 0.4f), 0, 2, 1.5f);
  r.Part(Circle(16, 16, 3.2f), Mat(Rgb(60, 62, 70)), 2, 3, 1.5f, Profile::Dome);
  r.Emit(Circle(16, 16, 2.2f), lamp);
}

void Barrels(Relief& r, Col paint) {
  // Five barrels in a staggered cluster. Each has a groove ring inset from its rim to mark the
  // lid.
  const float pos[5][2] = {{9, 9}, {17, 8}, {12, 17}, {21, 16}, {16, 24}};
  for (const auto& p : pos) {
    r.Part(Circle(p[0], p[1], 3.6f), Mat(paint, 0.45f, 20, 0.05f), 0, 5, 1.2f);
    r.Groove(Ring(p[0], p[1], 2.4f, 2.9f), 0.3f);
  }
}

void Sandbags(Relief& r, Col bags) {
  // Two rows of six bags. The lower row is shifted 2.3 pixels, half the 4.6 pitch, so the bags
  // interlock like laid bricks.
  for (int i = 0; i < 6; ++i) {
    float x = 4 + i * 4.6f;
    r.Part(Ellipse(x + 2, 14, 2.6f, 2.0f), Mat(bags, 0.1f, 10, 0.15f), 0, 2.5f, 2, Profile::Pillow);
    r.Part(Ellipse(x + 4.3f, 18, 2.6f, 2.0f), Mat(bags, 0.1f, 10, 0.15f), 0, 2.5f, 2, Profile::Pillow);
  }
}

void Pond(Relief& r) {
  r.Part(Ellipse(15, 17, 12, 9), Mat(Rgb(200, 180, 130), 0.1f, 10, 0.1f), 0, 0.6f, 1.5f);
  // The water is given a base of −0.5, below the bank's 0, with a high shine. The painted ellipse
  // is a reflection, and a palm stands at the upper right.
  r.Part(Ellipse(15, 17, 10, 7), Mat(Rgb(50, 130, 170), 0.9f, 30), -0.5f, 0.1f, 1);
  r.Paint(Ellipse(12, 15, 3, 1.2f), Rgb(120, 190, 210));
  Palm(r, 24, 8, 7, 91);
}

// A crater punched into the ground: a raised lip, a dark bowl.
void Crater(Relief& r, float cx, float cy, float rad, Col lip, Col bowl) {
  // The lip is a low Pillow the full radius wide. The bump then digs inside 0.72·rad to a depth of
  // 0.8·rad at the centre. For rad = 7 that is 5.6 deep at the middle and 0 at radius 5.04.
  r.Part(Circle(cx, cy, rad), Mat(lip, 0.1f, 10, 0.2f), 0, rad * 0.35f, rad * 0.5f, Profile::Pillow);
  r.Bump(Circle(cx, cy, rad * 0.72f), [=](float x, float y) {
    float d = std::hypot(x - cx, y - cy) / (rad * 0.72f);
    return -(1 - d * d) * rad * 0.8f;
  });
  // The dark bowl colour is painted over the inner 0.6·rad only at strength 0.7, so some ground
  // still shows.
  r.Paint(Circle(cx, cy, rad * 0.6f), bowl, 0.7f);
}

void Rubble(Relief& r, Col stone, uint32_t seed) {
  Rng g(seed);
  // Twelve four-sided chips of random size 1.2–3 and random shade, scattered over the inner 6–26
  // square.
  for (int i = 0; i < 12; ++i) {
    float x = g.Range(6, 26), y = g.Range(6, 26), s = g.Range(1.2f, 3.0f);
    r.Part(Poly({{x - s, y}, {x, y - s * 0.8f}, {x + s, y + 0.2f}, {x + 0.2f, y + s}}), Mat(Scale(stone, g.Range(0.7f, 1.1f)), 0.1f, 10, 0.2f),
           0, s * 0.8f, s * 0.6f, Profile::Pillow);
  }
}

void Lamp(Relief& r, Col lamp) {
  // A Flat-profiled post of height 6 with its emitting lamp head on top.
  r.Part(Circle(16, 16, 3.5f), Mat(Rgb(70, 72, 80)), 0, 6, 1, Profile::Flat);
  r.Emit(Circle(16, 16, 2.2f), lamp);
}

}  // namespace

// The fields are listed in the order c, shine, gloss, grain. The defaults are set in the header
// declaration.
Material Mat(Col c, float shine, float gloss, float grain) { return {c, shine, gloss, grain}; }

// The shadow is offset by drop on both axes, so it always falls down and to the right at 40%
// alpha. Every object also gets a 0.8-wide dark outline.
Lighting OnGround(float drop) {
  Lighting li;
  li.dropX = drop;
  li.dropY = drop;
  li.dropAlpha = 0.4f;
  li.outline = Rgb(20, 18, 16);
  li.outlineWidth = 0.8f;
  return li;
}

// Any stage other than 1 or 2 gets plating.
Col GroundAt(int stage, float x, float y) {
  if (stage == 1) return Grass(x, y);
  if (stage == 2) return Sand(x, y);
  return Plating(x, y);
}

Canvas GroundTile(int stage) {
  Canvas img(kTile, kTile);
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      // Sampling at pixel centres (+0.5) matches the x + 0.5 used by the scorch and cross
      // markings, and alpha 1 makes the ground fully opaque.
      img.At(x, y) = GroundAt(stage, x + 0.5f, y + 0.5f);
      img.Alpha(x, y) = 1;
    }
  return img;
}

Canvas DecorTile(int stage, int i) {
  // Look indexes a table of three by stage − 1, so stage must be 1, 2 or 3. Indices 0–14 pick a
  // piece, and any other index falls to the default piece.
  const StageLook& s = Look(stage);
  const Col leaf = Rgb(58, 120, 46), dark = Rgb(60, 62, 70);
  // Rock colour per stage: reddish for 2, blue-grey for 3, grey otherwise.
  const Col rock = stage == 2 ? Rgb(176, 116, 76) : (stage == 3 ? Rgb(110, 116, 130) : Rgb(136, 132, 124));
  if (stage == 1) {
    switch (i) {
      case 0: return OnTile(stage, [&](Relief& r, int) { Conifer(r, 16, 16, 13, Rgb(44, 100, 52)); }, 3);
      case 1: return OnTile(stage, [&](Relief& r, int) { RoundTree(r, 16, 16, 13, leaf, 101); }, 3);
      case 2: return OnTile(stage, [&](Relief& r, int) {
        RoundTree(r, 9, 10, 8, leaf, 102);
        Conifer(r, 23, 12, 8, Rgb(44, 100, 52));
        RoundTree(r, 14, 24, 8, Scale(leaf, 1.1f), 103);
      }, 3);
      case 3: return OnTile(stage, [&](Relief& r, int) {  // dense forest, joins with itself
        // Tree centres sit on or beyond the tile edges (x 0 and 32, y 33), so crowns are cut off
        // at the borders. The drop is 2, less than the single trees use.
        const float c[7][3] = {{4, 4, 9}, {20, 2, 10}, {32, 10, 9}, {10, 18, 10}, {26, 22, 10}, {0, 28, 9}, {16, 33, 9}};
        for (int k = 0; k < 7; ++k) RoundTree(r, c[k][0], c[k][1], c[k][2], Scale(leaf, 0.9f + 0.05f * (k % 3)), 110 + k);
      }, 2);
      case 4: return OnTile(stage, [&](Relief& r, int) {
        LeafClump(r, 12, 14, 6, Rgb(70, 130, 50), 0, 120);
        LeafClump(r, 20, 19, 5, Rgb(80, 140, 56), 0, 121);
      }, 1.5f);
      case 5: return OnTile(stage, [&](Relief& r, int) { Boulder(r, 16, 16, 10, rock, 130); });
      case 6: return OnTile(stage, [&](Relief& r, int) {
        Boulder(r, 10, 11, 6, rock, 131);
        Boulder(r, 22, 14, 5, Scale(rock, 0.9f), 132);
        Boulder(r, 15, 23, 5, rock, 133);
      });
      case 7: return OnTile(stage, [&](Relief& r, int) { House(r, 5, 7, 27, 25, Rgb(180, 70, 50), Rgb(220, 210, 190)); }, 3);
      case 8: return OnTile(stage, [&](Relief& r, int) { House(r, 4, 9, 28, 23, Rgb(110, 80, 60), Rgb(180, 150, 110)); }, 3);
      // Stage 1 passes a fixed dark grey for the tank details, where the other stages pass
      // s.armourDark.
      case 9: return OnTile(stage, [&](Relief& r, int) { Tank(r, s.armour, dark); });
      case 10: return OnTile(stage, [&](Relief& r, int) { Truck(r, s.armour, Rgb(120, 120, 90)); });
      case 11: return OnTile(stage, [&](Relief& r, int) { FuelTanks(r, Rgb(220, 220, 212)); }, 3);
      case 12: return OnTile(stage, [&](Relief& r, int) { Bunker(r, Rgb(170, 156, 112)); });
      case 13: return OnTile(stage, [&](Relief& r, int) { Radar(r, dark); }, 3);
      case 14: return OnTile(stage, [&](Relief& r, int) { Crates(r, Rgb(160, 120, 70), 140); });
      default: return OnTile(stage, [&](Relief& r, int) { Ruin(r, Rgb(160, 156, 146)); });
    }
  }
  if (stage == 2) {
    switch (i) {
      case 0: return OnTile(stage, [&](Relief& r, int) { Palm(r, 16, 16, 12, 201); }, 4);
      case 1: return OnTile(stage, [&](Relief& r, int) { Cactus(r); }, 3);
      case 2: return OnTile(stage, [&](Relief& r, int) { DryBush(r, 202); }, 1.5f);
      case 3: return OnTile(stage, [&](Relief& r, int) { Pond(r); }, 3);
      case 4: return OnTile(stage, [&](Relief& r, int) {
        Palm(r, 10, 10, 8, 203);
        Palm(r, 22, 21, 8, 204);
      }, 4);
      case 5: return OnTile(stage, [&](Relief& r, int) { Boulder(r, 16, 16, 10, rock, 230); });
      case 6: return OnTile(stage, [&](Relief& r, int) {
        Boulder(r, 10, 11, 6, rock, 231);
        Boulder(r, 22, 14, 5, Scale(rock, 0.9f), 232);
        Boulder(r, 15, 23, 5, rock, 233);
      });
      case 7: return OnTile(stage, [&](Relief& r, int) {  // adobe house, flat roof
        // The adobe house is a tall block with a slightly sunken inner roof at height 5 and a
        // small raised box on that roof.
        r.Part(Rect(5, 6, 27, 26), Mat(Rgb(206, 170, 120), 0.1f, 10, 0.1f), 0, 6, 1.2f);
        r.Part(Rect(7, 8, 25, 24), Mat(Rgb(196, 158, 110), 0.1f, 10, 0.1f), 5, 0.3f, 0.5f);
        r.Part(Rect(18, 10, 23, 15), Mat(Rgb(170, 130, 90)), 5, 2, 0.6f);
      }, 3);
      case 8: return OnTile(stage, [&](Relief& r, int) { Tent(r, Rgb(200, 190, 160)); }, 3);
      case 9: return OnTile(stage, [&](Relief& r, int) { Tank(r, s.armour, s.armourDark); });
      case 10: return OnTile(stage, [&](Relief& r, int) { Truck(r, s.armour, Rgb(150, 120, 80)); });
      case 11: return OnTile(stage, [&](Relief& r, int) { FuelTanks(r, Rgb(230, 220, 200)); }, 3);
      case 12: return OnTile(stage, [&](Relief& r, int) { Bunker(r, Rgb(190, 170, 120)); });
      case 13: return OnTile(stage, [&](Relief& r, int) { Radar(r, s.armourDark); }, 3);
      case 14: return OnTile(stage, [&](Relief& r, int) { Crates(r, Rgb(170, 130, 80), 240); });
      default: return OnTile(stage, [&](Relief& r, int) { Ruin(r, Rgb(200, 170, 124)); });
    }
  }
  switch (i) {
    case 0: return OnTile(stage, [&](Relief& r, int) {  // antenna mast
      r.Part(Circle(16, 16, 6), Mat(Rgb(80, 86, 100), 0.4f), 0, 2, 1.2f);
      // A capsule with equal ends is a round post, here of radius 2 rising to height 10. Three guy
      // wires at 120° spread from it to radius 12, with a red light at the top.
      r.Part(Capsule(16, 16, 16, 16, 2.0f), Mat(Rgb(150, 158, 172), 0.5f), 2, 10, 1, Profile::Dome);
      for (int k = 0; k < 3; ++k) {
        float a = k * 2 * kPi / 3 + 0.4f;
        r.Part(Capsule(16, 16, 16 + std::cos(a) * 12, 16 + std::sin(a) * 12, 0.5f), Mat(Rgb(170, 176, 190)), 0, 1, 0.5f);
      }
      r.Emit(Circle(16, 16, 1.2f), Rgb(255, 70, 50));
    }, 4);
    case 1: return OnTile(stage, [&](Relief& r, int) { Radar(r, s.armourDark); }, 3);
    case 2: return OnTile(stage, [&](Relief& r, int) { Vent(r); });
    case 3: return OnTile(stage, [&](Relief& r, int) { Solar(r); });
    case 4: return OnTile(stage, [&](Relief& r, int) { Pipes(r); });
    case 5: return OnTile(stage, [&](Relief& r, int) { Sphere(r, Rgb(210, 214, 222)); }, 3);
    case 6: return OnTile(stage, [&](Relief& r, int) { Containers(r); });
    case 7: return OnTile(stage, [&](Relief& r, int) { Hangar(r, Rgb(150, 158, 174)); }, 3);
    case 8: return OnTile(stage, [&](Relief& r, int) { Hatch(r); }, 1);
    case 9: return OnTile(stage, [&](Relief& r, int) { Tank(r, s.armour, s.armourDark); });
    case 10: return OnTile(stage, [&](Relief& r, int) { Truck(r, s.armour, Rgb(90, 96, 112)); });
    case 11: return OnTile(stage, [&](Relief& r, int) { FuelTanks(r, Rgb(200, 206, 216)); }, 3);
    case 12: return OnTile(stage, [&](Relief& r, int) { Beacon(r, s.lamp); });
    case 13: return OnTile(stage, [&](Relief& r, int) { Barrels(r, Rgb(70, 110, 170)); });
    case 14: return OnTile(stage, [&](Relief& r, int) { Crates(r, Rgb(110, 118, 136), 340); });
    default: return OnTile(stage, [&](Relief& r, int) { Rubble(r, Rgb(110, 116, 132), 341); });
  }
}

Canvas ExtraTile(int stage, int i) {
  const StageLook& s = Look(stage);
  // The lip, bowl and stone colours are chosen per stage before the switch. Stage 3 gets a darker,
  // bluer bowl than the other two stages.
  const Col lip = stage == 1 ? Rgb(120, 104, 76) : (stage == 2 ? Rgb(196, 160, 110) : Rgb(96, 100, 114));
  const Col bowl = stage == 3 ? Rgb(30, 28, 34) : Rgb(70, 56, 40);
  const Col stone = stage == 1 ? Rgb(140, 136, 128) : (stage == 2 ? Rgb(180, 130, 90) : Rgb(110, 116, 132));
  // img is assigned in every case, including the default, before it is returned.
  Canvas img;
  switch (i) {
    case 0: img = OnTile(stage, [&](Relief& r, int) { Crater(r, 16, 16, 7, lip, bowl); }, 1); break;
    case 1: img = OnTile(stage, [&](Relief& r, int) { Crater(r, 16, 16, 13, lip, bowl); }, 1); break;
    case 2: img = OnTile(stage, [&](Relief& r, int) {
      Crater(r, 10, 10, 6, lip, bowl);
      Crater(r, 22, 20, 7, lip, bowl);
      Crater(r, 8, 24, 4, lip, bowl);
    }, 1); break;
    case 3: img = OnTile(stage, [&](Relief& r, int) { Rubble(r, stone, 860); }); break;
    case 4: img = OnTile(stage, [&](Relief& r, int) { Rubble(r, Scale(stone, 0.7f), 861); }); break;
    case 5: {  // scorch mark
      img = GroundTile(stage);
      for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
          // d is the distance from the centre over 14, shifted by noise of up to ±0.25. With
          // neutral noise the blend is 0.9 at the centre, 0.45 at distance 7, and 0 beyond 14.
          float d = std::hypot(x + 0.5f - 16, y + 0.5f - 16) / 14 + (Fbm(x, y, 6, 2, 0, 870) - 0.5f) * 0.5f;
          img.At(x, y) = Mix(img.At(x, y), s.scorch, Clamp01(1 - d) * 0.9f);
        }
      break;
    }
    // The glow is added to the finished tile after the relief has been rendered and blitted. That
    // order is why it cannot go inside the build lambda.
    case 6: img = OnTile(stage, [&](Relief& r, int) { Lamp(r, s.lamp); }); GlowDisc(img, 16, 16, 8, s.lamp, 0.5f); break;
    case 7: img = OnTile(stage, [&](Relief& r, int) {
      Beacon(r, Rgb(255, 220, 120));
    }); GlowDisc(img, 16, 16, 9, Rgb(255, 220, 120), 0.45f); break;
    case 8: {  // painted cross marking
      img = GroundTile(stage);
      for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
          float u = x + 0.5f - 16, v = y + 0.5f - 16;
          // A pixel is painted when it lies within 2.2 of either diagonal and within 11 of the
          // centre on both axes. For example, pixel (5, 5) gives u = v = −10.5 and is painted.
          if ((std::fabs(u - v) < 2.2f || std::fabs(u + v) < 2.2f) && std::fabs(u) < 11 && std::fabs(v) < 11)
            img.At(x, y) = Mix(img.At(x, y), Rgb(240, 230, 210), 0.8f);
        }
      break;
    }
    case 9: img = OnTile(stage, [&](Relief& r, int) {  // concrete barrier blocks
      // Three blocks, each 7 wide on a 9-pixel pitch: x 4–11, 13–20 and 22–29.
      for (int k = 0; k < 3; ++k) r.Part(Rect(4 + k * 9, 12, 11 + k * 9, 20), Mat(Rgb(170, 170, 160), 0.15f, 10, 0.1f), 0, 4, 2);
    }); break;
    case 10: img = OnTile(stage, [&](Relief& r, int) { Sandbags(r, stage == 3 ? Rgb(120, 126, 140) : Rgb(176, 160, 116)); }); break;
    case 11: img = OnTile(stage, [&](Relief& r, int) { Barrels(r, stage == 2 ? Rgb(180, 70, 50) : Rgb(70, 110, 60)); }); break;
    case 12: img = OnTile(stage, [&](Relief& r, int) { Beacon(r, Rgb(255, 60, 40)); }); GlowDisc(img, 16, 16, 8, Rgb(255, 60, 40), 0.5f); break;
    default: img = OnTile(stage, [&](Relief& r, int) {  // wreck of a vehicle
      // The wreck is the tank in armour mixed 60% toward the scorch colour. The rubble is drawn
      // after it, so the chips lie over the hull.
      Tank(r, Mix(s.armour, s.scorch, 0.6f), s.scorch);
      Rubble(r, Mix(s.armour, s.scorch, 0.5f), 880);
    }); break;
  }
  return img;
}

}  // namespace art
