// Placeholder: not written yet.
#include "game.h"

void LoadStoryFile(const char* path) {}
int ParseInteger(const char* text) { return 0; }
double ParseDecimal(const char* text) { return 0; }
