// The look of each stage: the colours that its tiles and its ground targets share.
#pragma once

#include "canvas.h"

namespace art {

// The paint of the ground targets, which may differ from the stage's own vehicles and decor so
// that what can be shot stands out from what cannot.
struct TargetPaint {
  Col armour, armourDark, trim, lamp;
};

struct StageLook {
  int stage;            // 1 green lowlands, 2 desert, 3 orbital fortress
  const char* folder;   // where its ground targets go
  const char* sheet;    // its tile sheet
  Col armour, armourDark, trim, lamp, concrete, scorch;
  TargetPaint target;
};

const StageLook& Look(int stage);

}  // namespace art
