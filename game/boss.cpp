// The boss (kind 50) and its satellites (kind 51). The boss publishes its position in gBossX and
// gBossY every frame; the satellites circle whatever was published last, also after it is gone.
#include <climits>
#include <cmath>

#include "game.h"

namespace {

constexpr int kRingRadii[2] = {150, 100};
constexpr int kSatellitesPerRing = 12;

// Whole pixels toward zero. A position no int can hold (only bad timetable data gets there)
// becomes INT_MIN rather than undefined behaviour; such a boss is far off the field anyway.
int TruncToInt(double v) {
  if (FitsInt(v)) return static_cast<int>(v);
  return INT_MIN;
}

void PlaceSatellite(Enemy& s, const Enemy& boss, int radius, int angle) {
  s.kind = 51;
  s.hp = 2;
  s.x = std::cos(angle * kPi / 180) * radius + boss.x;
  s.y = std::sin(angle * kPi / 180) * radius + boss.y;
  s.vx = 0;
  s.vy = 0;
  s.imageKind = 1;
  s.size = 32;
  s.lifetime = 1000;
  s.angle = 0;
  s.scale = 0.0f;
  s.param1 = 0;
  s.fireTimer = 0;
  s.orbitRadius = radius;
  s.orbitAngle = angle;
  s.active = 1;
  // blinkFlag and animFlag stay as the slot's last enemy left them, as for a timetable spawn.
}

void DeployRings(const Enemy& boss) {
  for (int radius : kRingRadii) {
    int angle = 0;
    for (int t = 0; t < kSatellitesPerRing; t++) {
      int slot = FindFreeEnemy();
      if (slot == -1) continue;  // the angle only advances for a satellite actually made
      PlaceSatellite(gEnemies[slot], boss, radius, angle);
      angle += 30;
      gHudScale[kHudSpawns] = kHudPop;
      gSpawnCount++;
    }
  }
}

}  // namespace

int UpdateBoss(int index) {
  Enemy& e = gEnemies[index];
  if (e.y < 256) e.y += 1;
  // Only a descent that lands exactly on 200 deploys, so it happens once at most.
  if (e.y == 200) {
    DeployRings(e);
    e.y += 1;
  }
  gBossX = TruncToInt(e.x);
  gBossY = TruncToInt(e.y);
  return 0;
}

int UpdateBossSatellite(int index) {
  Enemy& s = gEnemies[index];
  // Placed by the angle before this frame's degree of turn.
  double r = s.orbitAngle * kPi / 180;
  s.x = std::cos(r) * s.orbitRadius + gBossX;
  s.y = std::sin(r) * s.orbitRadius + gBossY;
  s.orbitAngle += 1;
  if (s.orbitAngle >= 360) s.orbitAngle = 0;
  return 0;
}
