/*
 * Checks generated level text before it ships. CheckStory reads a story file back and compares
 * each row with the StoryLine that was meant to be written. It then applies rules by kind: filler,
 * map-enemy templates, the power item, enemies and the boss. Along the way it fills StoryStats,
 * partly by simulating each enemy's flight with Fly. CheckMap parses the tile map strictly, checks
 * that tile pieces join their neighbours, and places trigger tiles against the template rows of an
 * already-read story. Both collect problem messages and return early only when reading cannot go
 * on.
 */
#include "checks.h"

#include <cmath>
#include <cstdio>

#include "flight.h"
#include "map_grid.h"
#include "tiles.h"

namespace levels {

namespace {

// Rows are reported counting from 1.
std::string Where(size_t row) { return "row " + std::to_string(row + 1) + ": "; }

// Only these columns reach a StoryLine, so Same compares no others.
StoryLine LineOf(const ReadRow& r) {
  StoryLine s;
  s.time = static_cast<int>(r.column[0]);
  s.hp = static_cast<int>(r.column[1]);
  s.kind = static_cast<int>(r.column[2]);
  s.x = r.x;
  s.y = r.y;
  s.vx = static_cast<int>(r.column[5]);
  s.vy = static_cast<int>(r.column[6]);
  s.imageKind = static_cast<int>(r.column[8]);
  s.size = static_cast<int>(r.column[9]);
  s.lifetime = static_cast<int>(r.column[10]);
  s.angle = static_cast<int>(r.column[11]);
  s.param1 = static_cast<int>(r.column[12]);
  return s;
}

bool Same(const StoryLine& a, const StoryLine& b) {
  return a.time == b.time && a.hp == b.hp && a.kind == b.kind && a.x == b.x && a.y == b.y && a.vx == b.vx &&
         a.vy == b.vy && a.imageKind == b.imageKind && a.size == b.size && a.lifetime == b.lifetime &&
         a.angle == b.angle && a.param1 == b.param1;
}

// The heading that kinds which keep the row's angle should be drawn with.
int ExpectedAngle(const StoryLine& s) {
  // Kinds 1, 3, 4 and 13 face straight down or up, kind 11 always down, and kind 14 left or right.
  // Kinds 2 and 12 face along their velocity: vx 3, vy -3 gives -45 degrees, reported as 315.
  switch (s.kind) {
    case 1:
    case 3:
    case 4:
    case 13:
      return s.vy >= 0 ? 90 : 270;
    case 11:
      return 90;
    case 14:
      return s.vx >= 0 ? 0 : 180;
    case 2:
    case 12: {
      int deg = static_cast<int>(std::lround(std::atan2(s.vy, s.vx) * 180 / 3.141592653589793));
      return deg < 0 ? deg + 360 : deg;
    }
    default:
      return s.angle;  // kinds 5 to 10 steer by it
  }
}

// Text-level rules: line feeds only, no blank lines, a slash only at the start of a comment line,
// and every other body line exactly fifteen fields.
void CheckLines(const std::string& text, std::vector<std::string>& problems) {
  // A blank line after the two header lines is a problem, since it would read as a field.
  if (text.find('\r') != std::string::npos) problems.push_back("carriage return in the file");
  if (text.empty() || text.back() != '\n') problems.push_back("the file does not end with a line feed");
  size_t start = 0;
  int line = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string s = text.substr(start, end - start);
    ++line;
    start = end + 1;
    // The first two lines are header and take no field rules.
    if (line <= 2) continue;
    const std::string at = "line " + std::to_string(line) + ": ";
    if (s.empty()) {
      problems.push_back(at + "blank line (it would be read as a field)");
    } else if (s[0] == '/') {
      continue;
    } else if (s.find('/') != std::string::npos) {
      problems.push_back(at + "slash after data");
    } else {
      int commas = 0;
      for (char ch : s) commas += ch == ',';
      // Fourteen commas and no trailing comma mean fifteen fields, the last of them non-empty.
      if (commas != 14 || s.back() == ',') problems.push_back(at + "not fifteen fields");
      if (s.size() > 200) problems.push_back(at + "overlong");
    }
  }
}

void CheckEnemy(size_t i, const StoryLine& s, std::vector<std::string>& problems, StoryStats& stats) {
  const std::string at = Where(i);
  if (s.time < 1 || s.time > kStageFrames) problems.push_back(at + "time outside the stage");
  if (s.lifetime <= 0) problems.push_back(at + "no lifetime");
  if (!(s.x > -50 && s.x < 499 && s.y > -50 && s.y < 500)) problems.push_back(at + "spawns outside the alive zone");
  if (s.angle != ExpectedAngle(s)) problems.push_back(at + "drawn facing away from its flight");
  if (s.kind == kKindBoss) {
    if (s.imageKind != 100 || s.size < 80 || s.size > 112) problems.push_back(at + "boss image or size");
    // The boss's y must be a whole number from -40 to 199.
    if (s.y != std::floor(s.y) || s.y < -40 || s.y > 199) problems.push_back(at + "boss would not deploy its rings");
    if (s.x < 200 || s.x > 312) problems.push_back(at + "boss off the middle");
    if (s.hp < 30) problems.push_back(at + "boss too weak for a climax");
    if (s.time + s.lifetime < kStageFrames) problems.push_back(at + "boss leaves before the stage ends");
    // The boss adds its hp and a fixed 48 to hitsBoss.
    stats.hitsBoss += s.hp + 24 * 2;
    ++stats.enemies;
    return;
  }
  if (s.imageKind < 1 || s.imageKind > 5 || s.size != 32) problems.push_back(at + "image or size");
  if (s.hp < 1 || s.hp > 3) problems.push_back(at + "hit points outside 1 to 3");
  const FlightReport f = Fly(s);
  if (f.framesInReach < 40) problems.push_back(at + "hardly passes where the player can hit it");
  if (f.framesInFireZone < 40) problems.push_back(at + "hardly enters the fire zone");
  stats.kinds.insert(s.kind);
  ++stats.enemies;
  stats.hitsEnemies += s.hp;
  stats.expectedBullets += f.expectedBullets;
  stats.roughBullets += f.roughBullets;
  // The index (frame - 1) * 4 / kStageFrames runs from 0 for the first frame to 3 for the last, so
  // each frame falls into one quarter.
  for (int frame = 1; frame <= kStageFrames; ++frame)
    stats.bulletsByQuarter[(frame - 1) * 4 / kStageFrames] += f.bulletsAtFrame[frame];
}

}  // namespace

std::vector<std::string> CheckStory(const std::string& text, const std::vector<StoryLine>& intended,
                                    StoryStats& stats) {
  std::vector<std::string> problems;
  // The line rules look at the raw text, apart from what ReadStoryText makes of it.
  CheckLines(text, problems);
  const ReadStory read = ReadStoryText(text);
  if (!read.headerComplete) problems.push_back("header of fewer than two lines");
  if (read.danglingFields != 0) problems.push_back("the last row is incomplete");
  // With different counts, row i would be compared with the wrong intended line. The check stops
  // here.
  if (read.rows.size() != intended.size()) {
    problems.push_back("read " + std::to_string(read.rows.size()) + " rows, wrote " + std::to_string(intended.size()));
    return problems;
  }
  stats.rows = static_cast<int>(read.rows.size());
  if (stats.rows > 260) problems.push_back("more than about 250 rows (one loading frame each)");

  int bosses = 0, items = 0, templates[3] = {};
  for (size_t i = 0; i < read.rows.size(); ++i) {
    const StoryLine s = LineOf(read.rows[i]);
    if (!Same(s, intended[i])) problems.push_back(Where(i) + "reads back differently from what was written");
    // A row with time 0 and kind 0 is filler and is not checked further.
    if (s.time == 0 && s.kind == 0) continue;  // filler
    if (s.time >= kTemplateTurret && s.time <= kTemplateFortress) {
      // t counts from kTemplateTurret and picks the matching entries of kImages and kSizes.
      const int t = s.time - kTemplateTurret;
      static const int kImages[3] = {101, 105, 110}, kSizes[3] = {32, 32, 64};
      if (s.kind != kKindMapEnemy || s.imageKind != kImages[t] || s.size != kSizes[t] || s.hp < 1 || s.hp > 20)
        problems.push_back(Where(i) + "map-enemy template");
      ++templates[t];
      stats.templateHp[t] = s.hp;
      continue;
    }
    if (s.kind == kKindPowerItem) {
      ++items;
      stats.itemHp = s.hp;
      // The power item must appear by frame 1500.
      if (s.time < 1 || s.time > 1500) problems.push_back(Where(i) + "power item comes late");
      if (s.x <= 64 || s.x >= 456 || s.y > 100 || s.y < -100 || s.hp < 1)
        problems.push_back(Where(i) + "power item cannot be reached");
      continue;
    }
    // Kinds 1 to 14 and the boss are enemies. Any other kind falls through to the problem below.
    if ((s.kind >= 1 && s.kind <= 14) || s.kind == kKindBoss) {
      bosses += s.kind == kKindBoss;
      CheckEnemy(i, s, problems, stats);
      continue;
    }
    problems.push_back(Where(i) + "kind " + std::to_string(s.kind) + " has no place in a timetable");
  }
  // Each of these must appear exactly once; a second boss or item counts as a problem.
  if (bosses != 1) problems.push_back("not exactly one boss");
  if (items != 1) problems.push_back("not exactly one power item");
  for (int t = 0; t < 3; ++t)
    if (templates[t] != 1) problems.push_back("template " + std::to_string(kTemplateTurret + t) + " not exactly once");
  return problems;
}

std::vector<std::string> CheckMap(const std::string& text, const ReadStory& story, MapStats& stats) {
  std::vector<std::string> problems;
  // The game scans sixteen "%d," numbers per row; we hold the file to the plain form: digits and
  // commas, a line feed after every row, 500 rows.
  TileMap map{};
  size_t pos = 0;
  for (int r = 0; r < kMapRows; ++r) {
    for (int c = 0; c < kMapCols; ++c) {
      size_t digits = 0;
      int value = 0;
      // At most four digits are read. A fifth digit, or a minus sign, then fails the separator
      // test below.
      while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 4) {
        value = value * 10 + (text[pos++] - '0');
        ++digits;
      }
      // Commas separate the numbers in a row, and a line feed follows the sixteenth.
      const char want = c < kMapCols - 1 ? ',' : '\n';
      if (digits == 0 || pos >= text.size() || text[pos] != want) {
        problems.push_back("line " + std::to_string(r + 1) + " is not sixteen numbers");
        return problems;
      }
      ++pos;
      map[r][c] = value;
    }
  }
  if (pos != text.size()) problems.push_back("text after row 500");

  // Tiles 84 and 85 join water pieces but are not counted as open cells below.
  auto isWater = [](int t) { return (t >= tiles::kWater && t < tiles::kWater + 16) || t == 84 || t == 85; };
  // dr is the row offset of the neighbour. A north-south bridge joins only above and below (dr !=
  // 0), and an east-west bridge only left and right.
  auto isRoad = [](int t, int dr) {
    return (t >= tiles::kRoad && t < tiles::kRoad + 16) || (t == tiles::kBridgeNS && dr != 0) ||
           (t == tiles::kBridgeEW && dr == 0);
  };
  auto isPad = [](int t) { return (t >= tiles::kPad && t < tiles::kPad + 16) || (t >= 80 && t <= 83); };
  bool hasTemplate[3] = {};
  for (const ReadRow& row : story.rows)
    if (row.column[0] >= kTemplateTurret && row.column[0] <= kTemplateFortress && row.column[2] == kKindMapEnemy)
      hasTemplate[row.column[0] - kTemplateTurret] = true;

  for (int r = 0; r < kMapRows; ++r) {
    for (int c = 0; c < kMapCols; ++c) {
      const int t = map[r][c];
      const std::string at = "map row " + std::to_string(r) + " column " + std::to_string(c) + ": ";
      if (t < 0 || t > 100) problems.push_back(at + "tile number out of range");
      // Shown rows run from one before kFirstActingRow up to 478.
      const bool shown = r >= kFirstActingRow - 1 && r <= 478;
      if (shown) {
        ++stats.shownCells;
        stats.openCells += isWater(t) && t != 84 && t != 85 ? 1 : t == 100;
      }
      auto neighbour = [&](int dr, int dc) {
        const int rr = r + dr, cc = c + dc;
        // A cell beyond the map edge reads as -1.
        return rr < 0 || rr >= kMapRows || cc < 0 || cc >= kMapCols ? -1 : map[rr][cc];
      };
      auto maskOf = [&](auto joins) {
        int m = 0;
        const int d[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
        for (int k = 0; k < 4; ++k) {
          const int n = neighbour(d[k][0], d[k][1]);
          // Bit 0 is up, 1 right, 2 down and 3 left, and an off-map side counts as joined. Water
          // above and to the left only gives 1 + 8 = 9, so that cell must be kWater + 9.
          if (n < 0 || joins(n, d[k][0])) m |= 1 << k;
        }
        return m;
      };
      if (t >= tiles::kWater && t < tiles::kWater + 16 && t - tiles::kWater != maskOf([&](int n, int) { return isWater(n); }))
        problems.push_back(at + "water piece does not match its neighbours");
      if (t >= tiles::kRoad && t < tiles::kRoad + 16 && t - tiles::kRoad != maskOf(isRoad))
        problems.push_back(at + "road piece does not match its neighbours");
      if (t >= tiles::kPad && t < tiles::kPad + 16 && t - tiles::kPad != maskOf([&](int n, int) { return isPad(n); }))
        problems.push_back(at + "base piece does not match its neighbours");
      // A bridge needs road at both ends along its axis. Off-map ends read -1 and fail.
      if (t == tiles::kBridgeNS && !(isRoad(neighbour(-1, 0), 1) && isRoad(neighbour(1, 0), 1)))
        problems.push_back(at + "bridge leads nowhere");
      if (t == tiles::kBridgeEW && !(isRoad(neighbour(0, -1), 0) && isRoad(neighbour(0, 1), 0)))
        problems.push_back(at + "bridge leads nowhere");

      const bool trigger = t == tiles::kTurretSmall || t == tiles::kTurretMissile || t == tiles::kFortress;
      if (!trigger) continue;
      if (r < kFirstActingRow || r > kLastActingRow) problems.push_back(at + "trigger outside the acting rows");
      // The fortress stops one column earlier because it covers its right neighbour as well.
      if (c < 1 || c > 13 || (t == tiles::kFortress && c > 12)) problems.push_back(at + "trigger near the edge");
      // The fortress takes index 2. Turrets are indexed by their offset from kTurretSmall.
      const int index = t == tiles::kFortress ? 2 : t - tiles::kTurretSmall;
      if (!hasTemplate[index]) problems.push_back(at + "no template row for this trigger");
      // Only triggers on acting rows are counted, though misplaced ones are still reported above.
      if (r >= kFirstActingRow && r <= kLastActingRow) ++stats.triggers[index];
      if (t == tiles::kFortress) {
        // The fortress covers the cells to its right, below it and below-right. Each must be a
        // base piece, and an off-map cell (-1) fails.
        const int covered[3] = {neighbour(0, 1), neighbour(1, 0), neighbour(1, 1)};
        for (int n : covered)
          if (n < tiles::kPad || n >= tiles::kPad + 16) problems.push_back(at + "fortress not on a base");
      }
    }
  }
  return problems;
}

}  // namespace levels
