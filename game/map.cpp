// The stage's tile map: the map file reader and the scrolling map layer.
#include <cstdio>
#include <cstdlib>

#include "game.h"
#include "kit.h"

namespace {

// The path of the map file read last, so that a bad tile found while drawing can name it.
char gMapPath[256];

}  // namespace

double MapShift() { return gPlayerX * kMapShiftFactor; }

// Truncated toward zero, so player x 266 puts column 0 at 0, not -1.
int MapColumnX(int column) { return static_cast<int>(column * 32 - MapShift() + 96); }

int LoadMapFile(const char* path) {
  std::snprintf(gMapPath, sizeof gMapPath, "%s", path);
  // fopen, except that a folder, FIFO or device counts as a file that cannot be opened.
  std::FILE* file = OpenRegularFile(path, "r");
  if (file == nullptr) {
    std::fprintf(stderr, "velkorand: cannot open the map file %s (%s)\n", path, LastFileError());
    std::exit(-2);
  }

  // The sixteen values persist from row to row: a scan that ends early leaves the values it
  // did not reach as the previous row had them, and once the file is used up (or the scan
  // is stuck at a byte it cannot pass) every remaining row repeats the last one read.
  int v[kMapColumns] = {};
  for (int row = 0; row < kMapRows; row++) {
    (void)std::fscanf(file, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", &v[0], &v[1],
                      &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11],
                      &v[12], &v[13], &v[14], &v[15]);
    bool allAbove100 = true;
    for (int j = 0; j < kMapColumns; j++)
      if (v[j] <= 100) allAbove100 = false;
    if (allAbove100) {
      std::fprintf(stderr, "velkorand: map file %s: row %d holds only tile numbers above 100\n",
                   path, row);
      std::exit(-10);
    }
    for (int j = 0; j < kMapColumns; j++) gMap[row][j] = v[j];
  }
  std::fclose(file);
  return 0;
}

int DrawScrollingMap() {
  for (int i = 0; i < 18; i++) {
    for (int j = 0; j < kMapColumns; j++) {
      const int r = gScrollRow - 19 + i;
      if (r < 0 || r >= kMapRows) continue;
      const int t = gMap[r][j];
      if (t > 100) {
        std::fprintf(stderr, "velkorand: map file %s: tile number %d above 100 at row %d, column %d\n",
                     gMapPath, t, r, j);
        std::exit(-21);
      }
      // 100 and negative numbers are empty cells.
      if (t >= 0 && t < 100) DrawImage(MapColumnX(j), i * 32 + gScrollPixel - 64, gTileImages[t], 1);
      if (i == 0 && gScrollPixel == 0) {
        if (t == 80) SpawnMapEnemy(10000, j, -64);
        if (t == 81) SpawnMapEnemy(10001, j, -64);
        if (t == 83) SpawnMapEnemy(10002, j, -64);
      }
    }
  }
  DrawMapEnemies();
  if (gScrollPixel < 31) {
    gScrollPixel++;
  } else {
    gScrollPixel = 0;
    gScrollRow--;
  }
  return 0;
}
