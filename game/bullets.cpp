// Placeholder: not written yet.
#include "game.h"

void FireEnemyBullet(int index) {}
void UpdateBullets() {}
void UpdateBullet(int index) {}
