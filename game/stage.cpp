// The three stage routines: one shared loop that differs only in the story file, the asset
// loader and the map file. A stage runs until life is out (5), its 9,200th frame (10), or the
// window is closed or Escape held (-1).
#include "game.h"
#include "kit.h"

namespace {

constexpr int kLastFrame = 9200;
constexpr int kClearWaitMs = 5000;

KitColor White() { return PackColor(255, 255, 255); }

void StopMusic() {
  StopSound(gStartJingle);
  StopSound(gStageMusic);
  StopSound(gPowerUpMusic);
}

void StartStage(const char* storyPath, void (*loadAssets)(), const char* mapPath) {
  // First of all: the loading screen reads the stage number.
  gStageNumber += 1;
  gFrameCount = 1;
  gMouseButtons = 0;  // a button already held in the first frame counts as a press
  gPrevMouseButtons = 0;
  gMouseX = 0;
  gMouseY = 0;
  gPoweredUp = 0;
  gMusicStarted = 0;
  gAutoFireCounter = 0;
  gSpawnCount = 0;
  gHitCount = 0;
  gScrollRow = 480;

  LoadStoryFile(storyPath);
  loadAssets();
  InitStars();
  ClearEnemies();
  LoadMapFile(mapPath);

  gPlayerX = 174;
  gPlayerY = 400;
  gBossX = 175;
  gBossY = 0;
  for (double& scale : gHudScale) scale = 2.0;
}

// Shown until Z is down or the window is closed; the test comes first, so with Z already down
// no frame of it is drawn. The back buffer is not cleared: the last play frame stays beneath.
int RunGameOver() {
  while (PumpMessages() == 0 && IsKeyDown(kKeyZ) == 0) {
    gLife = 0;
    DrawImage(0, 0, gFrameImage, 1);
    DrawHud();
    DrawTextAt(150, 208, "Game Over", White(), 0);
    DrawTextAt(150, 224, "Zキーを押してください", White(), 0);
    PresentFrame();
    StopMusic();
  }
  StopMusic();
  if (gHiScore < gScore) gHiScore = gScore;
  return kOutcomeGameOver;
}

// The clear picture over the last frame, held for five seconds; the frame count stays.
int RunStageClear() {
  StopMusic();
  DrawImage(150, 185, gClearImage, 1);
  DrawImage(0, 0, gFrameImage, 1);
  DrawHud();
  PresentFrame();
  WaitMilliseconds(kClearWaitMs);
  return kOutcomeCleared;
}

int PlayFrames() {
  for (;;)
    if (const int outcome = PlayFrame(); outcome != 0) return outcome;
}

}  // namespace

int PlayFrame() {
  if (PumpMessages() != 0 || IsKeyDown(kKeyEscape) == 1) return kOutcomeQuit;
  ClearTarget();
  UpdateMusic();
  UpdateStars();
  DrawScrollingMap();
  UpdateEnemies();
  if (gLife >= 1) {
    UpdatePlayerFromMouse();
    UpdatePlayerShots();
    HitTestShotsVsEnemies();
    HitTestShotsVsItem();
    UpdateBullets();
  }
  if (gLife <= 0) return RunGameOver();
  if (gFrameCount >= kLastFrame) return RunStageClear();
  DrawImage(0, 0, gFrameImage, 1);
  DrawHud();
  gFrameCount += 1;
  PresentFrame();
  return 0;
}

void StartStage1() { StartStage("DATA2/story.csv", LoadStage1Assets, "MAP/test3.txt"); }

int RunStage1() {
  StartStage1();
  return PlayFrames();
}

int RunStage2() {
  StartStage("DATA2/story.csv", LoadStage2Assets, "MAP/test2.txt");
  return PlayFrames();
}

int RunStage3() {
  StartStage("DATA/story.csv", LoadStage3Assets, "MAP/test.txt");
  return PlayFrames();
}
