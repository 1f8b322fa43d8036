// The look of each stage: the colours that its tiles and its ground targets share.
#pragma once

#include "canvas.h"

namespace art {

struct StageLook {
  int stage;            // 1 green lowlands, 2 desert, 3 orbital fortress
  const char* folder;   // where its ground targets go
  const char* sheet;    // its tile sheet
  Col armour, armourDark, trim, lamp, concrete, scorch;
};

const StageLook& Look(int stage);

}  // namespace art
