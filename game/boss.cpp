// Placeholder: not written yet.
#include "game.h"

int UpdateBoss(int index) { return 0; }
int UpdateBossSatellite(int index) { return 0; }
