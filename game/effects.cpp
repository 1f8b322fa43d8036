// Placeholder: not written yet.
#include "game.h"

void SpawnHitSpark(int shotIndex) {}
void SpawnExplosion(int enemyIndex) {}
void UpdateHitSparks() {}
void UpdateExplosions() {}
void UpdateMapExplosions() {}
