// Placeholder: not written yet.
#include "game.h"

int UpdatePlayerFromMouse() { return 0; }
int UpdatePlayerShots() { return 0; }
