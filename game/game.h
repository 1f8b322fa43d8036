// The game's chief header: every record type, table, shared scalar and handle slot,
// and the operations that units call across files.
#pragma once

#include <cstdint>

// Capacities.
constexpr int kStoryRows = 10010;
constexpr int kMaxEnemies = 500;
constexpr int kMaxMapEnemies = 500;
constexpr int kMaxShots = 100;
constexpr int kMaxBullets = 500;
constexpr int kMaxHitSparks = 100;
constexpr int kMaxExplosions = 500;
constexpr int kMaxMapExplosions = 500;
constexpr int kStarCount = 100;
constexpr int kMapRows = 500;
constexpr int kMapColumns = 16;
constexpr int kHudSlots = 6;

// Screen outcomes.
constexpr int kOutcomeQuit = -1;
constexpr int kOutcomeStart = 0;
constexpr int kOutcomeGameOver = 5;
constexpr int kOutcomeCleared = 10;

// The on-screen numbers: a writer sets its number's scale to kHudPop to make it pop.
constexpr int kHudScore = 0;
constexpr int kHudHits = 2;
constexpr int kHudSpawns = 3;
constexpr int kHudHitRate = 4;
constexpr int kHudLife = 5;
constexpr double kHudPop = 2.0;

constexpr int kPointsPerHit = 300;

// Angles: pi as the game has always taken it, and the single-precision pi/180 used for drawing.
constexpr double kPi = 3.1415926535;
constexpr double kDrawDegToRad = 0.01745329238474369;
// Parallax of the map layer: player x divided by 2.766.
constexpr double kMapShiftFactor = 0.36153289949385393885;

// Values from the story file can be anything: a double whose truncation an int cannot hold
// (NaN included) must not reach the conversion, and hit points must not wrap round.
inline bool FitsInt(double v) { return v > -2147483649.0 && v < 2147483648.0; }
inline void LoseHitPoint(int& hp) {
  if (hp > -2147483647 - 1) hp--;
}
// A timetable of enemies with huge hit points can score without end: the score stops at the
// int maximum instead of wrapping.
inline void AddPointsForHit(int& score) {
  score = score > 2147483647 - kPointsPerHit ? 2147483647 : score + kPointsPerHit;
}

struct StoryRow {
  int time;
  int kind;
  int hp;
  double x, y;
  double vx, vy;
  int imageKind;
  int size;
  int lifetime;
  double angle;
  double param1;
};

struct Enemy {
  int kind;
  int hp;
  double x, y;
  double vx, vy;
  int imageKind;
  int size;
  int lifetime;
  double angle;
  float scale;
  int blinkFlag;
  int animFlag;
  double param1;
  int fireTimer;
  int orbitRadius;
  int orbitAngle;
  int active;
};

struct MapEnemy {
  int kind;
  int hp;
  int col;
  int y;
  int imageKind;
  int size;
  int state;  // 0 free, 1 alive, 2 wreck
};

struct PowerItem {
  int kind;
  int hp;
  double x, y;
  double angle;
  int state;  // 0 none, 1 present
};

struct Effect {
  double x, y;
  int counter;
  int frame;
  int active;
};

struct MapExplosion {
  double col;
  double y;
  int size;
  int counter;
  int frame;
  int active;
};

struct PlayerShot {
  int x, y;
  int age;
  int active;
};

struct EnemyBullet {
  double x, y;
  double vx, vy;
  int age;
  int active;
};

struct Star {
  int x, y;
  int speed;
  int kind;
};

// Tables.
extern StoryRow gStory[kStoryRows];
extern Enemy gEnemies[kMaxEnemies];
extern MapEnemy gMapEnemies[kMaxMapEnemies];
extern PowerItem gPowerItem;
extern PlayerShot gShots[kMaxShots];
extern EnemyBullet gBullets[kMaxBullets];
extern Effect gHitSparks[kMaxHitSparks];
extern Effect gExplosions[kMaxExplosions];
extern MapExplosion gMapExplosions[kMaxMapExplosions];
extern Star gStars[kStarCount];
extern int gMap[kMapRows][kMapColumns];
extern double gHudScale[kHudSlots];

// Shared scalars.
extern int gFrameCount;
extern int gStageNumber;
extern int gScore;
extern int gHiScore;
extern int gLife;
extern int gSpawnCount;
extern int gHitCount;
extern int gHitRate;
extern int gPrevHitRate;
extern int gPoweredUp;
extern int gMusicStarted;
extern int gPlayerX, gPlayerY;
extern int gMouseX, gMouseY;
extern int gMouseButtons, gPrevMouseButtons;
extern int gAutoFireCounter;
extern int gBossX, gBossY;
extern int gScrollRow;
extern int gScrollPixel;

// Handle slots.
extern int gStarImage1, gStarImage2, gStarImage3;
extern int gShotImage;
extern int gEnemyFrameA[5], gEnemyFrameB[5];
extern int gEnemyImage100;
extern int gMapEnemyImage101, gMapEnemyImage105, gMapEnemyImage110;
extern int gWreckImageSmall, gWreckImageLarge;
extern int gItemImage;
extern int gFrameImage;
extern int gDamageFlashImage;
extern int gClearImage;
extern int gHitSparkImages[5];
extern int gExplosionImages[16];
extern int gDigitImages[10];
extern int gTileImages[100];
extern int gShotSound, gHitSound;
extern int gStartJingle, gStageMusic, gPowerUpMusic;
extern int gLoadingImage, gLoadingImageAlt;

// tables.cpp
int FindFreeEnemy();
int FindFreeMapEnemy();
int FindFreeHitSpark();
int FindFreeExplosion();
int FindFreeMapExplosion();
void ClearEnemies();
int RandomRange(int lo, int hi);
int NextRandom();  // the generator: 0..32767
std::uint32_t GetRandomState();
void SetRandomState(std::uint32_t state);

// entry.cpp
int WinMain();
int RunTitleScreen();

// stage.cpp
int RunStage1();
int RunStage2();
int RunStage3();
// A stage routine in its two halves, for drivers that take the frames one at a time.
void StartStage1();  // the first routine's stage start
int PlayFrame();     // one frame: 0 to go on, else the stage's outcome (-1, 5 or 10)

// story.cpp
void LoadStoryFile(const char* path);
int ParseInteger(const char* text);
double ParseDecimal(const char* text);

// assets.cpp
void LoadStage1Assets();
void LoadStage2Assets();
void LoadStage3Assets();

// map.cpp
int LoadMapFile(const char* path);
int DrawScrollingMap();
// The map layer's parallax: it moves left by player x / 2.766 as the player moves right.
double MapShift();
int MapColumnX(int column);  // left edge on screen of a tile column, as tiles and map enemies are drawn

// map_enemies.cpp
void SpawnMapEnemy(int templateId, int column, int startY);
void DrawMapEnemies();
void ScrollMapEnemy(int index);
void SpawnMapExplosion(int index, int size);

// enemies.cpp
int UpdateEnemies();
void SpawnScheduledEnemies();
int UpdateAndDrawObjects();

// movement.cpp
void MoveVertical(int index);
void MoveLinear(int index);
void MoveVerticalAlt(int index);
void MoveSweep(int index);
void MoveTurnAtEdges(int index);
void MoveLoopAtEdges(int index);
void MoveCurvePlus(int index);
void MoveCurveMinus(int index);
void MoveHookPlus(int index);
void MoveHookMinus(int index);
void MoveHoming(int index);
void MoveLinearAlt(int index);
void MoveDriftX(int index);
void MoveDriftY(int index);

// boss.cpp
int UpdateBoss(int index);
int UpdateBossSatellite(int index);

// bullets.cpp
void FireEnemyBullet(int index);
void UpdateBullets();
void UpdateBullet(int index);

// player.cpp
int UpdatePlayerFromMouse();
int UpdatePlayerShots();

// hits.cpp
int HitTestShotsVsEnemies();

// item.cpp
void MovePowerItem(int index);
void DrawPowerItem();  // the power item's section of the object pass
int HitTestShotsVsItem();

// effects.cpp
void SpawnHitSpark(int shotIndex);
void SpawnExplosion(int enemyIndex);
void UpdateHitSparks();     // the three effect sections of the object pass
void UpdateExplosions();
void UpdateMapExplosions();

// hud.cpp
void DrawHud();
void DrawHudNumber(int slot, int y, int last, int value);

// stars.cpp
void InitStars();
void UpdateStars();

// music.cpp
void UpdateMusic();
