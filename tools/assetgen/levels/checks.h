// Checks of the written files against the rules that the game's readers and our own content rules
// set, made on the text itself (read back the way the game reads it), with the numbers that tell
// how hard a stage is.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "story.h"

namespace levels {

struct StoryStats {
  int rows = 0;
  std::set<int> kinds;          // movement kinds 1 to 14 that the file uses
  int enemies = 0;              // timetable enemies, the boss included
  double expectedBullets = 0;   // if nobody shoots, with the countdown's restarts
  double roughBullets = 0;      // (frames on the field beyond 200) / 800
  double bulletsByQuarter[4] = {};
  int hitsEnemies = 0;          // hit points of the timetable's fliers
  int hitsBoss = 0;             // the boss and its 24 escorts (2 hit points each)
  int itemHp = 0;
  int templateHp[3] = {};       // turret, missile site, fortress
};

// Problems found in a story file's text; `intended` is what the generator meant to write.
std::vector<std::string> CheckStory(const std::string& text, const std::vector<StoryLine>& intended,
                                    StoryStats& stats);

struct MapStats {
  int triggers[3] = {};  // tiles 80, 81, 83 in the acting rows
  int openCells = 0;     // water-family and empty cells in the rows that a stage shows
  int shownCells = 0;
};

// Problems found in a map file's text; `story` is the timetable that the map's stage reads.
std::vector<std::string> CheckMap(const std::string& text, const ReadStory& story, MapStats& stats);

}  // namespace levels
