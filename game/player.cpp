// The player point under the mouse, and the shots with their two beams.
#include "game.h"
#include "kit.h"

namespace {

// The player follows the cursor only inside this rectangle (bounds inclusive).
constexpr int kPlayMinX = 80;
constexpr int kPlayMaxX = 440;
constexpr int kPlayMinY = 31;
constexpr int kPlayMaxY = 481;

// The two guns at the bottom corners of the play field that the beams come from.
constexpr int kLeftGunX = 64;
constexpr int kRightGunX = 448;
constexpr int kGunY = 450;

constexpr int kShotHalf = 8;     // the shot image is drawn centred on the shot point
constexpr int kShotLifetime = 2;  // frames a shot that hits nothing stays on screen
constexpr int kAutoFirePeriod = 3;

void FireShot() {
  for (PlayerShot& shot : gShots) {
    if (shot.active != 0) continue;
    shot.active = 1;
    shot.x = gPlayerX;
    shot.y = gPlayerY;
    shot.age = 0;
    StartSound(gShotSound, kPlayOnce, 1);
    return;
  }
}

bool LeftButtonDown(int buttons) { return (buttons & kMouseLeft) != 0; }

}  // namespace

int UpdatePlayerFromMouse() {
  GetCursorPoint(&gMouseX, &gMouseY);
  gPrevMouseButtons = gMouseButtons;
  gMouseButtons = GetMouseButtons();
  if (gMouseX >= kPlayMinX && gMouseX <= kPlayMaxX && gMouseY >= kPlayMinY && gMouseY <= kPlayMaxY) {
    gPlayerX = gMouseX;
    gPlayerY = gMouseY;
  }
  return 0;
}

int UpdatePlayerShots() {
  if (gPoweredUp == 0 && LeftButtonDown(gMouseButtons) && !LeftButtonDown(gPrevMouseButtons))
    FireShot();

  // Powered up, the phase runs on whether or not the button is held, so a fresh press does
  // not restart it.
  if (gPoweredUp == 1) {
    gAutoFireCounter++;
    if (gAutoFireCounter >= kAutoFirePeriod) gAutoFireCounter = 0;
    if (LeftButtonDown(gMouseButtons) && gAutoFireCounter == 0) FireShot();
  }

  const KitColor white = PackColor(255, 255, 255);
  for (PlayerShot& shot : gShots) {
    if (shot.active != 1) continue;
    shot.age++;
    if (shot.age >= kShotLifetime) shot.active = 0;  // still drawn this one last time
    DrawImage(shot.x - kShotHalf, shot.y - kShotHalf, gShotImage, 1);
    // The beams end at where the player is now, not where the shot was fired.
    DrawSegment(kLeftGunX, kGunY, gPlayerX, gPlayerY, white, 1);
    DrawSegment(kRightGunX, kGunY, gPlayerX, gPlayerY, white, 1);
  }
  return 0;
}
