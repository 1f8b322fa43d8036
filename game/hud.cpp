// Placeholder: not written yet.
#include "game.h"

void DrawHud() {}
void DrawHudNumber(int slot, int y, int last, int value) {}
