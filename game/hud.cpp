// The panel right of the play field: five numbers in digit images and four status lines.
#include "game.h"
#include "kit.h"

void DrawHudNumber(int slot, int y, int last, int value) {
  // A popped number shrinks before it is drawn, so a pop shows first at 1.9; the repeated
  // subtraction leaves it resting just below 1.0.
  if (gHudScale[slot] > 1.0) gHudScale[slot] -= 0.1;
  for (int i = 0; i <= last; i++) {
    // The game passes no negative value; should one come, its digits are drawn without the
    // sign rather than indexing below the digit table.
    int digit = value % 10;
    if (digit < 0) digit = -digit;
    DrawImageRotated(last * 16 + 620 - 16 * i, y, gHudScale[slot], 3.14 / 180, gDigitImages[digit], 1, 0);
    value /= 10;
  }
}

void DrawHud() {
  DrawHudNumber(0, 65, 10, gScore);

  const KitColor grey = PackColor(50, 50, 50);
  DrawFormattedTextAt(500, 400, grey, "Stage　%d ", gStageNumber);
  DrawFormattedTextAt(500, 416, grey, "count　%d ", gFrameCount);
  DrawFormattedTextAt(500, 450, grey, "PlayerX　%d ", gPlayerX);
  DrawFormattedTextAt(500, 466, grey, "PlayerY　%d ", gPlayerY);

  // Until the stage's first spawn the previous stage's rate stays.
  if (gSpawnCount != 0) gHitRate = gHitCount * 100 / gSpawnCount;
  DrawHudNumber(2, 115, 3, gHitCount);
  DrawHudNumber(3, 171, 3, gSpawnCount);
  if (gPrevHitRate != gHitRate) gHudScale[kHudHitRate] = kHudPop;
  DrawHudNumber(4, 220, 3, gHitRate);
  gPrevHitRate = gHitRate;
  DrawHudNumber(5, 270, 3, gLife);
}
