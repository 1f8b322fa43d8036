// Hit sparks, explosions and the explosions of map enemies: start, animate, draw.
#include "game.h"
#include "kit.h"

namespace {

constexpr int kJitter = 5;  // effects land up to this many pixels off their spot

// Sparks show each of their five cells for one frame; explosions each of their first fifteen
// cells for five frames and the last one for a single frame.
constexpr int kSparkHold = 1;
constexpr int kSparkLastCell = 4;
constexpr int kExplosionHold = 5;
constexpr int kExplosionLastCell = 15;

constexpr int kExplosionHalf = 48;  // half the 96-pixel explosion cell
constexpr int kTileSize = 32;

// One animation step; the record is still drawn in the frame that retires it.
template <typename Record>
void Animate(Record& r, int hold, int lastCell) {
  if (r.counter >= hold && r.frame < lastCell) {
    r.frame++;
    r.counter = 0;
  }
  if (r.frame < lastCell) r.counter++;
  if (r.frame >= lastCell) r.active = 0;
}

}  // namespace

void SpawnHitSpark(int shotIndex) {
  // Find the slot first: a full table must not take values from the shared random sequence.
  const int slot = FindFreeHitSpark();
  if (slot < 0) return;
  const PlayerShot& shot = gShots[shotIndex];
  Effect& spark = gHitSparks[slot];
  const int jx = RandomRange(-kJitter, kJitter);
  spark.x = shot.x + jx;
  const int jy = RandomRange(-kJitter, kJitter);
  spark.y = shot.y + jy;
  spark.counter = 0;
  spark.frame = 0;
  spark.active = 1;
}

void SpawnExplosion(int enemyIndex) {
  const int slot = FindFreeExplosion();
  if (slot < 0) return;
  const Enemy& e = gEnemies[enemyIndex];
  Effect& boom = gExplosions[slot];
  const int half = e.size / 2;
  const int jx = RandomRange(-kJitter, kJitter);
  boom.x = jx + (e.x - half - kExplosionHalf);
  const int jy = RandomRange(-kJitter, kJitter);
  boom.y = jy + (e.y - half - kExplosionHalf);
  boom.counter = 0;
  boom.frame = 0;
  boom.active = 1;
}

void UpdateHitSparks() {
  for (Effect& spark : gHitSparks) {
    if (spark.active == 0) continue;
    Animate(spark, kSparkHold, kSparkLastCell);
    DrawImage(static_cast<int>(spark.x), static_cast<int>(spark.y), gHitSparkImages[spark.frame], 1);
  }
}

void UpdateExplosions() {
  for (Effect& boom : gExplosions) {
    if (boom.active == 0) continue;
    Animate(boom, kExplosionHold, kExplosionLastCell);
    DrawImage(static_cast<int>(boom.x), static_cast<int>(boom.y), gExplosionImages[boom.frame], 1);
  }
}

void UpdateMapExplosions() {
  // The map layer's parallax, from this frame's player x, kept as a real number.
  const double shift = MapShift();
  for (MapExplosion& boom : gMapExplosions) {
    if (boom.active == 0) continue;
    Animate(boom, kExplosionHold, kExplosionLastCell);
    const int cell = gExplosionImages[boom.frame];
    if (boom.size <= 32) {
      // Centred on the destroyed tile square.
      const double x = boom.col * kTileSize - shift - 32 + 96;
      DrawImage(static_cast<int>(x), static_cast<int>(boom.y - 32), cell, 1);
    } else if (boom.size <= 64) {
      // The larger targets' explosion is placed after truncating the shifted column edge.
      const int edge = static_cast<int>(boom.col * kTileSize - shift);
      DrawImage(edge + 88, static_cast<int>(boom.y), cell, 1);
    }
    // Larger ones are never shown but still run their course with the map.
    boom.y += 1.0;
  }
}
