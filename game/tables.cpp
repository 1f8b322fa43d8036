// The global tables, the free-slot searches, ClearEnemies and the random generator.
#include <cstring>

#include "game.h"

StoryRow gStory[kStoryRows];
Enemy gEnemies[kMaxEnemies];
MapEnemy gMapEnemies[kMaxMapEnemies];
PowerItem gPowerItem;
PlayerShot gShots[kMaxShots];
EnemyBullet gBullets[kMaxBullets];
Effect gHitSparks[kMaxHitSparks];
Effect gExplosions[kMaxExplosions];
MapExplosion gMapExplosions[kMaxMapExplosions];
Star gStars[kStarCount];
int gMap[kMapRows][kMapColumns];
double gHudScale[kHudSlots];

int gFrameCount;
int gStageNumber;
int gScore;
int gHiScore;
int gLife;
int gSpawnCount;
int gHitCount;
int gHitRate;
int gPrevHitRate;
int gPoweredUp;
int gMusicStarted;
int gPlayerX, gPlayerY;
int gMouseX, gMouseY;
int gMouseButtons, gPrevMouseButtons;
int gAutoFireCounter;
int gBossX, gBossY;
int gScrollRow;
int gScrollPixel;

int gStarImage1, gStarImage2, gStarImage3;
int gShotImage;
int gEnemyFrameA[5], gEnemyFrameB[5];
int gEnemyImage100;
int gMapEnemyImage101, gMapEnemyImage105, gMapEnemyImage110;
int gWreckImageSmall, gWreckImageLarge;
int gItemImage;
int gFrameImage;
int gDamageFlashImage;
int gClearImage;
int gHitSparkImages[5];
int gExplosionImages[16];
int gDigitImages[10];
int gTileImages[100];
int gShotSound, gHitSound;
int gStartJingle, gStageMusic, gPowerUpMusic;
int gLoadingImage, gLoadingImageAlt;

int FindFreeEnemy() {
  for (int i = 0; i < kMaxEnemies; i++)
    if (gEnemies[i].active == 0) return i;
  return -1;
}

int FindFreeMapEnemy() {
  for (int i = 0; i < kMaxMapEnemies; i++)
    if (gMapEnemies[i].state == 0) return i;
  return -1;
}

int FindFreeHitSpark() {
  for (int i = 0; i < kMaxHitSparks; i++)
    if (gHitSparks[i].active == 0) return i;
  return -1;
}

int FindFreeExplosion() {
  for (int i = 0; i < kMaxExplosions; i++)
    if (gExplosions[i].active == 0) return i;
  return -1;
}

int FindFreeMapExplosion() {
  for (int i = 0; i < kMaxMapExplosions; i++)
    if (gMapExplosions[i].active == 0) return i;
  return -1;
}

void ClearEnemies() { std::memset(gEnemies, 0, sizeof gEnemies); }

// A 32-bit linear congruential generator returning bits 16 to 30. Every run of the game draws
// the same sequence: seeded with 1, with its first value thrown away before the game starts.
namespace {
std::uint32_t gRandomState = 1u * 22695477u + 1u;
}

int NextRandom() {
  gRandomState = gRandomState * 22695477u + 1u;
  return static_cast<int>((gRandomState >> 16) & 32767u);
}

std::uint32_t GetRandomState() { return gRandomState; }
void SetRandomState(std::uint32_t state) { gRandomState = state; }

int RandomRange(int lo, int hi) {
  int r = NextRandom();
  int n = hi - lo;
  // r * (n + 1) / 32768 in floating point: the factor is a power of two, so every step is exact.
  return static_cast<int>(r * (n + 1.0) * (1.0 / 32768.0)) + lo;
}
