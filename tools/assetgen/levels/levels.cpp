// Placeholder: not written yet.
#include "assetgen.h"

int MakeLevels(const std::string&) { return 0; }
