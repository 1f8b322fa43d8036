// How the fuzz targets and the regression replays drive the two readers, so that both take
// the same path through the game.
#pragma once

#include <cstring>

#include "game.h"

namespace fuzzreplay {

// One template for each trigger tile, so that trigger tiles place map enemies that are drawn.
inline void PutMapEnemyTemplates() {
  const int ids[3] = {10000, 10001, 10002};
  const int images[3] = {101, 105, 110};
  const int sizes[3] = {32, 64, 96};
  for (int k = 0; k < 3; k++) {
    StoryRow& row = gStory[k];
    std::memset(&row, 0, sizeof row);
    row.time = ids[k];
    row.hp = 1;
    row.kind = 100;
    row.imageKind = images[k];
    row.size = sizes[k];
  }
}

// Draws every map row that a stage can show (173 to 478), each through all eighteen screen
// rows of one frame, at phase 0 so the trigger tiles of screen row 0 act. The same rows in a
// stage take 9,200 frames; here 17 do, which keeps a fuzz run fast.
inline void ShowStageMapRows() {
  std::memset(gMapEnemies, 0, sizeof gMapEnemies);
  gPlayerX = 174;
  for (int scrollRow = 480; scrollRow >= 192; scrollRow -= 18) {
    gScrollRow = scrollRow;
    gScrollPixel = 0;
    DrawScrollingMap();
  }
}

}  // namespace fuzzreplay
