#include "stages.h"

namespace art {

const StageLook& Look(int stage) {
  // On the grass and the sand the targets wear the stage's own armour; on the grey-blue plating
  // of the fortress that would hide them among the fittings, so there they are painted red.
  static const StageLook kLooks[3] = {
      {1, "DATA3", "MAP/maptip3.png", Rgb(104, 124, 70), Rgb(58, 70, 44), Rgb(214, 196, 120), Rgb(255, 70, 50),
       Rgb(150, 152, 140), Rgb(44, 36, 28),
       {Rgb(104, 124, 70), Rgb(58, 70, 44), Rgb(214, 196, 120), Rgb(255, 70, 50)}},
      {2, "DATA2", "MAP/maptip2.png", Rgb(200, 168, 110), Rgb(124, 98, 62), Rgb(170, 64, 42), Rgb(255, 170, 40),
       Rgb(196, 180, 150), Rgb(60, 40, 28),
       {Rgb(200, 168, 110), Rgb(124, 98, 62), Rgb(170, 64, 42), Rgb(255, 170, 40)}},
      {3, "DATA", "MAP/maptip.png", Rgb(112, 126, 152), Rgb(54, 62, 84), Rgb(80, 200, 235), Rgb(90, 230, 255),
       Rgb(120, 128, 146), Rgb(30, 28, 36),
       {Rgb(200, 62, 46), Rgb(110, 30, 30), Rgb(255, 200, 70), Rgb(255, 226, 110)}},
  };
  return kLooks[stage - 1];
}

}  // namespace art
