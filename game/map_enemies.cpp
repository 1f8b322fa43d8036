// Map enemies: ground targets placed by the trigger tiles, and the explosions they leave.
#include "game.h"
#include "kit.h"

namespace {

int MapEnemyImage(int imageKind) {
  switch (imageKind) {
    case 101: return gMapEnemyImage101;
    case 105: return gMapEnemyImage105;
    case 110: return gMapEnemyImage110;
    default: return -1;
  }
}

int WreckImage(int size) {
  if (size <= 32) return gWreckImageSmall;
  if (size <= 64) return gWreckImageLarge;
  return -1;
}

}  // namespace

void SpawnMapEnemy(int templateId, int column, int startY) {
  // Every template row with this id places one, so a tile can place several on one spot.
  for (int i = 0; i < kStoryRows; i++) {
    const StoryRow& row = gStory[i];
    if (row.time != templateId) continue;
    const int slot = FindFreeMapEnemy();
    if (slot == -1) continue;
    MapEnemy& m = gMapEnemies[slot];
    m.kind = row.kind;
    m.hp = row.hp;
    m.imageKind = row.imageKind;
    m.size = row.size;
    m.col = column;
    m.y = startY;
    m.state = 1;
    gSpawnCount++;
    gHudScale[kHudSpawns] = kHudPop;
  }
}

void DrawMapEnemies() {
  for (int i = 0; i < kMaxMapEnemies; i++) {
    MapEnemy& m = gMapEnemies[i];
    int image = -1;
    if (m.state == 1) image = MapEnemyImage(m.imageKind);
    if (m.state == 2) image = WreckImage(m.size);
    if (image != -1) DrawImage(MapColumnX(m.col), m.y, image, 1);
    // Drawn once more at y 500, then freed.
    if (m.state != 0 && m.y >= 500) m.state = 0;
  }
}

void ScrollMapEnemy(int index) { gMapEnemies[index].y++; }

void SpawnMapExplosion(int index, int size) {
  const int slot = FindFreeMapExplosion();
  if (slot == -1) return;  // no slot: no random number is drawn either
  const MapEnemy& m = gMapEnemies[index];
  MapExplosion& e = gMapExplosions[slot];
  e.col = m.col;
  e.y = RandomRange(-5, 5) + m.y - m.size / 2;
  e.size = size;
  e.counter = 0;
  e.frame = 0;
  e.active = 1;
}
