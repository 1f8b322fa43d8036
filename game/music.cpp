// Placeholder: not written yet.
#include "game.h"

void UpdateMusic() {}
