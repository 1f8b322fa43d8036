// Enemy bullets: they drift towards the middle of the field and cost a life point when they
// have lived out their time.
#include <cmath>

#include "game.h"
#include "kit.h"

namespace {

constexpr double kAimX = 256.0;
constexpr double kAimY = 256.0;
constexpr double kDistanceDivisor = 100.0;  // a whole distance covered in a bullet's lifetime
constexpr int kBulletLifetime = 100;

constexpr int kWarningX = 448;
constexpr int kWarningY = 240;
constexpr const char* kWarningText = "弾やー";

}  // namespace

void FireEnemyBullet(int index) {
  int slot = -1;
  for (int i = 0; i < kMaxBullets; i++) {
    if (gBullets[i].active == 0) {
      slot = i;
      break;
    }
  }
  if (slot < 0) return;

  const Enemy& e = gEnemies[index];
  EnemyBullet& b = gBullets[slot];
  b.active = 1;
  b.x = e.x;
  b.y = e.y;

  // The enemy's bearing from the aiming point, y up, in degrees, one turn added.
  const double degrees = std::atan2(kAimY - e.y, e.x - kAimX) / kPi * 180.0 + 360.0;
  const double fx = std::fabs(e.x - kAimX) / kDistanceDivisor;
  const double fy = std::fabs(e.y - kAimY) / kDistanceDivisor;
  // Truncating twice the cosine and sine sorts the bearing into bands: only the axes whose
  // share of the distance is at least half move, and on an axis through the point the factor
  // comes out as 2.
  const double r = degrees * kPi / 180.0;
  const int kx = static_cast<int>(-std::cos(r) * 2.0);
  const int ky = static_cast<int>(std::sin(r) * 2.0);
  b.vx = kx * fx;
  b.vy = ky * fy;
  b.age = 0;
}

void UpdateBullets() {
  for (int i = 0; i < kMaxBullets; i++)
    if (gBullets[i].active == 1) UpdateBullet(i);
}

void UpdateBullet(int index) {
  EnemyBullet& b = gBullets[index];
  b.x += b.vx;
  b.y += b.vy;
  b.age++;

  if (b.age >= kBulletLifetime) {
    b.active = 0;
    gLife--;
    gHudScale[kHudLife] = kHudPop;
    // A frame of its own for the flash, over whatever this frame has drawn so far.
    DrawImage(0, 0, gDamageFlashImage, 1);
    PresentFrame();
  }

  // The grey wraps round: PackColor keeps only the low eight bits.
  const int grey = b.age * 20 + 55;
  DrawCircleAt(static_cast<int>(b.x), static_cast<int>(b.y), b.age, PackColor(grey, grey, grey), 1);
  DrawTextAt(kWarningX, kWarningY, kWarningText, PackColor(255, 255, 255), 0);
}
