// Placeholder: not written yet.
#include "game.h"

void InitStars() {}
void UpdateStars() {}
