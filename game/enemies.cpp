// Placeholder: not written yet.
#include "game.h"

int UpdateEnemies() { return 0; }
void SpawnScheduledEnemies() {}
int UpdateAndDrawObjects() { return 0; }
