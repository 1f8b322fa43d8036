// Placeholder: not written yet.
#include "game.h"

void LoadStage1Assets() {}
void LoadStage2Assets() {}
void LoadStage3Assets() {}
