// Placeholder: not written yet.
#include "game.h"

int RunStage1() { return 0; }
int RunStage2() { return 0; }
int RunStage3() { return 0; }
