// Every image of the game, drawn by code: sprites, tiles, the panel and the full-screen pictures.
#include "art_parts.h"
#include "assetgen.h"

int MakeArt(const std::string& dataDir) {
  art::Output out(dataDir);
  art::MakeFlyers(out);
  art::MakeGroundTargets(out);
  art::MakeExplosion(out);
  art::MakeTileSheets(out);
  art::MakeScreens(out);
  return out.Failures();
}
