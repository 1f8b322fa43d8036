// The makers of each group of pictures; MakeArt calls them all.
#pragma once

#include "output.h"

namespace art {

void MakeFlyers(Output& out);       // enemies, boss, item, shot, stars, sparks
void MakeGroundTargets(Output& out);  // map enemies and wrecks, one set per stage folder
void MakeExplosion(Output& out);    // the explosion cell sheet
void MakeTileSheets(Output& out);   // the three tile sheets
void MakeScreens(Output& out);      // title, loading, frame overlay, flash, clear, digits

}  // namespace art
