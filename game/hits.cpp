// Shots against enemies and map enemies: damage, score, sparks, explosions and wrecks.
#include <cstdint>

#include "game.h"
#include "kit.h"

namespace {

// Steps shared by every hit on an enemy or a map enemy, up to the destruction test.
void ScoreHit(int shotIndex, int& hp) {
  gShots[shotIndex].active = 0;
  LoseHitPoint(hp);
  AddPointsForHit(gScore);
  gHudScale[kHudScore] = kHudPop;
  gHudScale[kHudHits] = kHudPop;
  SpawnHitSpark(shotIndex);
  gHitCount++;
  StartSound(gHitSound, kPlayOnce, 1);
}

bool ShotHitsEnemy(const PlayerShot& shot, const Enemy& e) {
  return e.x - 16 <= shot.x && shot.x <= e.x + 32 && e.y - 16 <= shot.y && shot.y <= e.y + 32;
}

// The map layer's box is shifted by the parallax, which stays a real number here: a pixel of
// truncation would move the edges of every ground target.
bool ShotHitsMapEnemy(const PlayerShot& shot, const MapEnemy& m) {
  const double left = m.col * 32 - MapShift();
  // The size comes from the story file: add it in 64 bits so a huge one cannot wrap.
  const std::int64_t top = static_cast<std::int64_t>(m.y) - 16;
  const std::int64_t bottom = static_cast<std::int64_t>(m.y) + m.size;
  return left + 78 <= shot.x && shot.x <= left + 94 + m.size && top <= shot.y && shot.y <= bottom;
}

}  // namespace

int HitTestShotsVsEnemies() {
  for (int i = 0; i < kMaxShots; i++) {
    // Tested once: a shot that hits goes on through every remaining target of its turn.
    if (gShots[i].active != 1) continue;
    const PlayerShot& shot = gShots[i];

    for (int j = 0; j < kMaxEnemies; j++) {
      Enemy& e = gEnemies[j];
      if (e.active != 1 || !ShotHitsEnemy(shot, e)) continue;
      ScoreHit(i, e.hp);
      if (e.hp <= 0) {
        SpawnExplosion(j);
        e.active = 0;
        StartSound(gHitSound, kPlayOnce, 1);
      }
    }

    for (int j = 0; j < kMaxMapEnemies; j++) {
      MapEnemy& m = gMapEnemies[j];
      if (m.state != 1 || !ShotHitsMapEnemy(shot, m)) continue;
      ScoreHit(i, m.hp);
      if (m.hp <= 0) {
        SpawnMapExplosion(j, m.size);
        m.state = 2;  // the wreck scrolls on with the map
        StartSound(gHitSound, kPlayOnce, 1);
      }
    }
  }
  return 0;
}
