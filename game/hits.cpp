// Placeholder: not written yet.
#include "game.h"

int HitTestShotsVsEnemies() { return 0; }
