// Placeholder: not written yet.
#include "game.h"

void MovePowerItem(int index) {}
void DrawPowerItem() {}
int HitTestShotsVsItem() { return 0; }
