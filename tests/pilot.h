// A scripted player for whole-game runs: from the kit's present hook it moves the cursor onto a
// live target and clicks, through the kit's scripted input like a real mouse would.
#pragma once

#include <cmath>

#include "game.h"
#include "kit.h"
#include "testing.h"

class Pilot {
 public:
  bool shooting = true;

  // Call from the present hook. Acts once per play frame: input queued now is read by the next
  // frame's pump. Loading, flash and game-over presents leave the frame count where it was.
  void OnPresent() {
    if (gStageNumber == 0 || gLife <= 0 || gFrameCount < 2 || gFrameCount == lastFrame_) return;
    lastFrame_ = gFrameCount;
    int x = 0, y = 0;
    const bool aimed = shooting && PickTarget(x, y);
    if (aimed) KitTestSetCursor(x, y);
    if (gPoweredUp) {
      // Automatic fire every third frame while the button is held.
      if (aimed != held_) KitTestMouse(kMouseLeft, aimed);
      held_ = aimed;
      return;
    }
    if (held_) KitTestMouse(kMouseLeft, false), held_ = false;
    // A click reads as down for one frame; the next one must follow a frame with the button up.
    if (aimed && !clickedLast_) {
      KitTestClick(kMouseLeft);
      clickedLast_ = true;
    } else {
      clickedLast_ = false;
    }
  }

  // Forget the frame last seen, for a new stage or run.
  void Reset() { *this = Pilot{}; }

 private:
  static bool InPlayerArea(int x, int y) { return x >= 80 && x <= 440 && y >= 31 && y <= 481; }

  // Enemies that are about to fire first (soonest first), then any enemy, then the power item,
  // then map enemies. The aim point is where the target will be when the next frame's shot is
  // tested: enemies move before the shots, map enemies scroll one pixel.
  static bool PickTarget(int& outX, int& outY) {
    int best = -1, bestTimer = 1 << 30;
    for (int i = 0; i < kMaxEnemies; i++) {
      const Enemy& e = gEnemies[i];
      if (!e.active) continue;
      const int x = static_cast<int>(std::floor(e.x + e.vx)) + 8;
      const int y = static_cast<int>(std::floor(e.y + e.vy)) + 8;
      if (!InPlayerArea(x, y)) continue;
      const int timer = e.fireTimer > 0 ? e.fireTimer : (1 << 29);
      if (timer < bestTimer) best = i, bestTimer = timer, outX = x, outY = y;
    }
    if (best >= 0) return true;
    if (gPowerItem.state == 1) {
      const int x = static_cast<int>(gPowerItem.x), y = static_cast<int>(gPowerItem.y) + 1;
      if (InPlayerArea(x, y)) return outX = x, outY = y, true;
    }
    for (int i = 0; i < kMaxMapEnemies; i++) {
      const MapEnemy& m = gMapEnemies[i];
      if (m.state != 1) continue;
      // The hit box follows the map layer's parallax, which moves with the player's own x:
      // solve x = col * 32 - x * k + c for the middle c of the box's x range.
      const double c = (78.0 + 94.0 + m.size) / 2.0;
      const int x = static_cast<int>(std::lround((m.col * 32 + c) / (1.0 + kMapShiftFactor)));
      const int y = m.y + 1 + m.size / 2 - 8;
      if (InPlayerArea(x, y)) return outX = x, outY = y, true;
    }
    return false;
  }

  int lastFrame_ = -1;
  bool clickedLast_ = false;
  bool held_ = false;
};
