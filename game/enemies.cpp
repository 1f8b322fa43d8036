// The enemy timetable, the per-frame enemy pass and the drawing pass of all moving objects.
#include <climits>

#include "game.h"
#include "kit.h"

namespace {

void SpawnEnemyFromRow(const StoryRow& row) {
  int slot = FindFreeEnemy();
  if (slot == -1) return;  // a full table drops the row for good; it is not retried
  Enemy& e = gEnemies[slot];
  e.kind = row.kind;
  e.hp = row.hp;
  e.x = row.x;
  e.y = row.y;
  e.vx = row.vx;
  e.vy = row.vy;
  e.imageKind = row.imageKind;
  e.size = row.size;
  e.lifetime = row.lifetime;
  e.angle = row.angle;
  e.param1 = row.param1;
  e.scale = 0.0f;
  e.fireTimer = 0;
  e.orbitRadius = 0;
  e.active = 1;
  // blinkFlag, animFlag and orbitAngle stay as the slot's last enemy left them.
  gHudScale[kHudSpawns] = kHudPop;
  gSpawnCount++;
}

void SpawnPowerItemFromRow(const StoryRow& row) {
  // One item only: a later row replaces a present one.
  gPowerItem.kind = row.kind;
  gPowerItem.hp = row.hp;
  gPowerItem.x = row.x;
  gPowerItem.y = row.y;
  gPowerItem.angle = row.angle;
  gPowerItem.state = 1;
}

void MoveEnemy(int i) {
  switch (gEnemies[i].kind) {
    case 1: MoveVertical(i); break;
    case 2: MoveLinear(i); break;
    case 3: MoveVerticalAlt(i); break;
    case 4: MoveSweep(i); break;
    case 5: MoveTurnAtEdges(i); break;
    case 6: MoveLoopAtEdges(i); break;
    case 7: MoveCurvePlus(i); break;
    case 8: MoveCurveMinus(i); break;
    case 9: MoveHookPlus(i); break;
    case 10: MoveHookMinus(i); break;
    case 11: MoveHoming(i); break;
    case 12: MoveLinearAlt(i); break;
    case 13: MoveDriftX(i); break;
    case 14: MoveDriftY(i); break;
    case 50: UpdateBoss(i); break;
    case 51: UpdateBossSatellite(i); break;
    default: break;  // other kinds stand still and never fire
  }
}

// The image that the flags select: the second animation frame while animFlag is 0, else the
// first unless the enemy is in the hidden phase of its blink. False when nothing is drawn.
bool ChooseImage(const Enemy& e, int& handle) {
  const int k = e.imageKind;
  if (e.animFlag == 0) {
    if (k < 1 || k > 5) return false;  // kind 100 has no second frame
    handle = gEnemyFrameB[k - 1];
    return true;
  }
  if (e.blinkFlag != 0) return false;
  if (k >= 1 && k <= 5) {
    handle = gEnemyFrameA[k - 1];
    return true;
  }
  if (k == 100) {
    handle = gEnemyImage100;
    return true;
  }
  return false;
}

// A position far beyond any int cannot be on screen; converting it would be undefined.
void DrawEnemy(const Enemy& e) {
  int handle = 0;
  if (!ChooseImage(e, handle)) return;
  if (!FitsInt(e.x) || !FitsInt(e.y)) return;
  DrawImageRotated(static_cast<int>(e.x), static_cast<int>(e.y), static_cast<double>(e.scale),
                   e.angle * kDrawDegToRad, handle, 1, 0);
}

bool InFireZone(const Enemy& e) { return e.x > 64 && e.x < 448 && e.y > 31 && e.y < 481; }

// Written as a test of the inside so that a position that is not a number counts as outside.
bool InAliveZone(const Enemy& e) { return e.x > -50 && e.x < 499 && e.y > -50 && e.y < 500; }

void UpdateEnemyAfterDraw(int i) {
  Enemy& e = gEnemies[i];

  // Blinking while zooming in.
  if (e.scale >= 1.0f) {
    e.blinkFlag = 0;
  } else if (++e.blinkFlag >= 2) {
    e.blinkFlag = 0;
  }

  // Countdown to a shot; the two images alternate while it runs.
  if (e.fireTimer >= 1) {
    e.fireTimer--;
    if (e.fireTimer == 0 && InFireZone(e)) FireEnemyBullet(i);
    if (++e.animFlag >= 2) e.animFlag = 0;
  } else {
    e.animFlag = 1;
  }

  // Zoom in single precision: twenty steps end at 1.0000001, not at 1.
  if (e.scale < 1.0f) e.scale = e.scale + 0.05f;

  if (e.lifetime != INT_MIN) e.lifetime--;  // a timetable value may be the most negative int
  if (e.lifetime <= 0) e.active = 0;

  if (!InAliveZone(e)) e.active = 0;
}

}  // namespace

void SpawnScheduledEnemies() {
  // No index by time: every row is looked at in every frame.
  for (int r = 0; r < kStoryRows; r++) {
    const StoryRow& row = gStory[r];
    if (row.time != gFrameCount) continue;
    if (row.kind < 100) SpawnEnemyFromRow(row);
    if (gStageNumber < 4 && row.kind == 200) SpawnPowerItemFromRow(row);
  }
}

int UpdateEnemies() {
  SpawnScheduledEnemies();
  for (int i = 0; i < kMaxEnemies; i++) {
    // A satellite put into a higher slot during this loop moves in this same frame.
    if (gEnemies[i].active != 0) MoveEnemy(i);
    if (i < kMaxMapEnemies && gMapEnemies[i].state != 0 && gMapEnemies[i].kind == 100)
      ScrollMapEnemy(i);
  }
  if (gPowerItem.state != 0 && gPowerItem.kind == 200) MovePowerItem(0);
  UpdateAndDrawObjects();
  return 0;
}

int UpdateAndDrawObjects() {
  for (int i = 0; i < kMaxEnemies; i++) {
    if (gEnemies[i].active == 0) continue;
    // Drawn first, with the flags and scale that the previous frame left.
    DrawEnemy(gEnemies[i]);
    UpdateEnemyAfterDraw(i);
  }
  DrawPowerItem();
  UpdateHitSparks();
  UpdateExplosions();
  UpdateMapExplosions();
  return 0;
}
