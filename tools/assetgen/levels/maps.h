// The three tile maps. Play starts at the bottom (row 478) and scrolls towards row 0; row r reaches
// the top of the screen, where its turrets wake up, about 32 x (461 - r) frames into the stage.
#pragma once

#include "map_grid.h"

namespace levels {

MapGrid LowlandsMap();  // stage 1, "MAP/test3.txt"
MapGrid DesertMap();    // stage 2, "MAP/test2.txt"
MapGrid StationMap();   // stage 3, "MAP/test.txt"

}  // namespace levels
