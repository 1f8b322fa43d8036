// Makes the tile maps and the enemy timetables, checks each against the rules that the game's
// readers and our content rules set, and writes only what passes.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "assetgen.h"
#include "checks.h"
#include "maps.h"
#include "timetables.h"

namespace levels {
namespace {

// Makes the parent folders and ignores any error from doing so, because a missing folder shows up
// as a failed open. The stream's state after close is the result, so a failed open, write or close
// prints a message and returns false. Binary mode writes the text's newlines unchanged.
bool WriteFile(const std::string& path, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) std::fprintf(stderr, "levels: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

// Prints each problem prefixed with the file name, and returns true only when there are none.
bool Report(const std::string& name, const std::vector<std::string>& problems) {
  for (const std::string& p : problems) std::fprintf(stderr, "levels: %s: %s\n", name.c_str(), p.c_str());
  return problems.empty();
}

}  // namespace
}  // namespace levels

// Returns the number of the five files that failed their checks or could not be written, so 0
// means every file was written. Any std::exception instead ends the run at once with 5, and files
// already written stay on disk.
int MakeLevels(const std::string& dataDir) {
  using namespace levels;
  int failures = 0;
  try {
    struct Story {
      const char* name;
      Timetable table;
      StoryStats stats;
      bool ok;
    };
    // The maps below pick their timetable by index, so stories[0] is the one that two of the
    // stages read.
    Story stories[] = {{"DATA2/story.csv", FrontierTimetable(), {}, false},
                       {"DATA/story.csv", StationTimetable(), {}, false}};
    // A shorter file would leave the other's later rows in the table, where they would spawn:
    // the shorter one is made up to the same length with rows that match nothing.
    const size_t length = std::max(stories[0].table.Rows().size(), stories[1].table.Rows().size());
    for (Story& s : stories) {
      if (s.table.Rows().size() >= length) continue;
      s.table.Note("Blank rows: this file is as long as the other timetable, so that none of the other's rows");
      s.table.Note("stay behind in the table when the stages change files.");
      while (s.table.Rows().size() < length) s.table.Add(StoryLine{});
    }
    // The kinds are collected from both files together, so the 14-kind rule holds for the pair and
    // not for each file.
    std::set<int> kinds;
    for (Story& s : stories) {
      // CheckStory reads the generated text back and fills the stats, which the summary and the
      // map hit totals use later.
      s.ok = Report(s.name, CheckStory(s.table.Text(), s.table.Rows(), s.stats));
      kinds.insert(s.stats.kinds.begin(), s.stats.kinds.end());
    }
    // The row counts come from the text as read back, so both files are rejected if the padding
    // still left them different.
    if (stories[0].stats.rows != stories[1].stats.rows) {
      std::fprintf(stderr, "levels: the two timetables differ in length (%d and %d rows)\n", stories[0].stats.rows,
                   stories[1].stats.rows);
      stories[0].ok = stories[1].ok = false;
    }
    if (kinds.size() != 14) {
      std::fprintf(stderr, "levels: the timetables use %zu of the 14 movement kinds\n", kinds.size());
      stories[0].ok = stories[1].ok = false;
    }
    for (Story& s : stories) {
      // A file is written only after its checks pass, and a failed write counts as a failure too.
      // The stats are printed only for files that were written.
      if (s.ok && WriteFile(dataDir + "/" + s.name, s.table.Text())) {
        std::printf("levels: %s: %d rows, %d fliers, %zu kinds, %.1f bullets if nobody shoots (%.1f / %.1f / %.1f / %.1f"
                    " by quarter; rough %.1f), hits: fliers %d, boss and escorts %d, item %d\n",
                    s.name, s.stats.rows, s.stats.enemies, s.stats.kinds.size(), s.stats.expectedBullets,
                    s.stats.bulletsByQuarter[0], s.stats.bulletsByQuarter[1], s.stats.bulletsByQuarter[2],
                    s.stats.bulletsByQuarter[3], s.stats.roughBullets, s.stats.hitsEnemies, s.stats.hitsBoss,
                    s.stats.itemHp);
      } else {
        ++failures;
      }
    }

    struct Map {
      const char* name;
      MapGrid grid;
      // A reference into `stories`, which stays alive as long as `maps`.
      const Story& story;
    };
    const Map maps[] = {{"MAP/test3.txt", LowlandsMap(), stories[0]},
                        {"MAP/test2.txt", DesertMap(), stories[0]},
                        {"MAP/test.txt", StationMap(), stories[1]}};
    for (const Map& m : maps) {
      const std::string text = MapText(m.grid.Tiles());
      MapStats stats;
      // The map is checked against the timetable as read back from its text, not against the rows
      // in memory.
      std::vector<std::string> problems = CheckMap(text, ReadStoryText(m.story.table.Text()), stats);
      for (auto [row, col] : m.grid.Misplaced())
        problems.push_back("map row " + std::to_string(row) + " column " + std::to_string(col) + ": object on water or road");
      if (Report(m.name, problems) && WriteFile(dataDir + "/" + m.name, text)) {
        // Adds up each trigger count times that template's hit points, for example 12 turrets, 3
        // missile sites and 2 fortresses at 4, 6 and 20 give 48 + 18 + 40 = 106.
        const int hp = stats.triggers[0] * m.story.stats.templateHp[0] + stats.triggers[1] * m.story.stats.templateHp[1] +
                       stats.triggers[2] * m.story.stats.templateHp[2];
        std::printf("levels: %s: %d turrets, %d missile sites, %d fortresses (%d hits), %d%% open\n", m.name,
                    stats.triggers[0], stats.triggers[1], stats.triggers[2], hp,
                    stats.openCells * 100 / stats.shownCells);
      } else {
        ++failures;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "levels: %s\n", e.what());
    return 5;
  }
  return failures;
}
