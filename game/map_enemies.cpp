// Placeholder: not written yet.
#include "game.h"

void SpawnMapEnemy(int templateId, int column, int startY) {}
void DrawMapEnemies() {}
void ScrollMapEnemy(int index) {}
void SpawnMapExplosion(int index, int size) {}
