// Placeholder: not written yet.
#include "game.h"

int LoadMapFile(const char* path) { return 0; }
int DrawScrollingMap() { return 0; }
