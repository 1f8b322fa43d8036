// Placeholder: not written yet.
#include "assetgen.h"

int MakeAudio(const std::string&) { return 0; }
