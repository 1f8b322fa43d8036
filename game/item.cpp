// The power item: falls with the map, and shot down it powers the player up.
#include "game.h"
#include "kit.h"

void MovePowerItem(int /*index: always 0, there is one item*/) { gPowerItem.y += 1.0; }

void DrawPowerItem() {
  if (gPowerItem.state != 1) return;
  // Position and angle come from the story file; a position that no int can hold (or NaN)
  // is far off screen anyway and must not reach the integer conversion.
  const double x = gPowerItem.x, y = gPowerItem.y;
  if (!FitsInt(x) || !FitsInt(y)) return;
  DrawImageRotated(static_cast<int>(x), static_cast<int>(y), 1.0, gPowerItem.angle * kDrawDegToRad,
                   gItemImage, 1, 0);
}

int HitTestShotsVsItem() {
  for (int i = 0; i < kMaxShots; i++) {
    PlayerShot& shot = gShots[i];
    PowerItem& item = gPowerItem;
    if (shot.active != 1 || item.state != 1) continue;
    const bool inside = item.x - 16 <= shot.x && shot.x <= item.x + 16 && item.y - 16 <= shot.y &&
                        shot.y <= item.y + 16;
    if (!inside) continue;
    shot.active = 0;
    LoseHitPoint(item.hp);
    AddPointsForHit(gScore);
    SpawnHitSpark(i);
    StartSound(gHitSound, kPlayOnce, 1);
    if (item.hp <= 0) {
      StartSound(gHitSound, kPlayOnce, 1);
      gPoweredUp = 1;
      item.state = 0;
      gMusicStarted = 0;  // the music control switches to the power-up music next frame
    }
  }
  return 0;
}
