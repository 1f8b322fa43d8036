// Placeholder: not written yet.
#include "game.h"

int WinMain() { return 0; }
int RunTitleScreen() { return 0; }
