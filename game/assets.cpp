// The stage's images, cell sheets and sounds, loaded afresh at every stage start into the
// global slots. The three stages differ only in the map layer's folder and the tile sheet.
//
// The handles a load replaces are released just before it: the previous stage's music has been
// stopped by its game over or clear, and nothing draws between the stage start and its first
// frame, so a long session holds one stage's worth of handles and no more.
#include "game.h"
#include "kit.h"

namespace {

struct MapLayerPaths {
  const char* mapEnemy101;
  const char* mapEnemy105;
  const char* mapEnemy110;
  const char* wreckSmall;
  const char* wreckLarge;
  const char* tiles;
};

void ReplaceImage(int& slot, const char* path) {
  ReleaseImage(slot);
  slot = LoadImageFile(path, 0);
}

void ReplaceSound(int& slot, const char* path) {
  ReleaseSound(slot);
  slot = LoadSound(path, 3, -1);
}

// A sheet that fails to load keeps the previous stage's cells, which are still valid; the old
// cells are released only once the new ones are all there.
template <int N>
void ReplaceCells(int (&slots)[N], const char* path, int across, int down, int width, int height) {
  static_assert(N > 0);
  int loaded[N];
  if (LoadImageCells(path, N, across, down, width, height, loaded, 0) != 0) return;
  for (int i = 0; i < N; i++) {
    ReleaseImage(slots[i]);
    slots[i] = loaded[i];
  }
}

void LoadStageAssets(const MapLayerPaths& stage) {
  ReplaceImage(gFrameImage, "DATA\\TOP10.png");
  ReplaceImage(gDamageFlashImage, "DATA\\TOPR.png");

  static const char* const kFrameA[5] = {"DATA\\teki001.png", "DATA\\teki002.png", "DATA\\teki003.png",
                                         "DATA\\teki004.png", "DATA\\teki005.png"};
  static const char* const kFrameB[5] = {"DATA\\teki011.png", "DATA\\teki012.png", "DATA\\teki013.png",
                                         "DATA\\teki014.png", "DATA\\teki015.png"};
  for (int i = 0; i < 5; i++) ReplaceImage(gEnemyFrameA[i], kFrameA[i]);
  for (int i = 0; i < 5; i++) ReplaceImage(gEnemyFrameB[i], kFrameB[i]);
  ReplaceImage(gEnemyImage100, "DATA\\teki100.png");

  ReplaceImage(gMapEnemyImage101, stage.mapEnemy101);
  ReplaceImage(gMapEnemyImage105, stage.mapEnemy105);
  ReplaceImage(gMapEnemyImage110, stage.mapEnemy110);
  ReplaceImage(gWreckImageSmall, stage.wreckSmall);
  ReplaceImage(gWreckImageLarge, stage.wreckLarge);

  ReplaceImage(gStarImage1, "DATA\\hosi1.png");
  ReplaceImage(gStarImage2, "DATA\\hosi2.png");
  ReplaceImage(gStarImage3, "DATA\\hosi3.png");
  ReplaceImage(gShotImage, "DATA\\tama1.png");
  ReplaceImage(gClearImage, "DATA\\clear.png");
  ReplaceImage(gItemImage, "DATA\\item001.png");

  ReplaceCells(gHitSparkImages, "DATA\\hit.png", 5, 1, 8, 8);
  ReplaceCells(gExplosionImages, "DATA\\BOM.BMP", 8, 2, 96, 96);
  ReplaceCells(gDigitImages, "DATA\\NUM2.png", 10, 1, 16, 32);

  ReplaceSound(gShotSound, "MUSIC\\tama.wav");
  ReplaceSound(gHitSound, "MUSIC\\teki.wav");
  ReplaceSound(gStartJingle, "MUSIC\\start.mp3");
  ReplaceSound(gStageMusic, "MUSIC\\normal.mp3");
  ReplaceSound(gPowerUpMusic, "MUSIC\\item.wav");

  ReplaceCells(gTileImages, stage.tiles, 10, 10, 32, 32);
}

}  // namespace

void LoadStage1Assets() {
  LoadStageAssets({"DATA3\\teki101.png", "DATA3\\teki105.png", "DATA3\\teki110.png",
                   "DATA3\\baku01.png", "DATA3\\baku02.png", "./MAP/maptip3.png"});
}

void LoadStage2Assets() {
  LoadStageAssets({"DATA2\\teki101.png", "DATA2\\teki105.png", "DATA2\\teki110.png",
                   "DATA2\\baku01.png", "DATA2\\baku02.png", "./MAP/maptip2.png"});
}

void LoadStage3Assets() {
  LoadStageAssets({"DATA\\teki101.png", "DATA\\teki105.png", "DATA\\teki110.png",
                   "DATA\\baku01.png", "DATA\\baku02.png", "./MAP/maptip.png"});
}
