// Placeholder: not written yet.
#include "assetgen.h"

int MakeArt(const std::string&) { return 0; }
