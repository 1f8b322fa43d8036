// Enemy timetables: the rows we mean to write, the text of a story file, and a reader that takes
// the text back apart byte by byte exactly as the game does, so that what we check is what the
// game will see.
#pragma once

#include <string>
#include <vector>

namespace levels {

// Special row times and kinds that the game gives a meaning.
constexpr int kStageFrames = 9200;
constexpr int kTemplateTurret = 10000;   // placed by tile 80
constexpr int kTemplateMissile = 10001;  // placed by tile 81
constexpr int kTemplateFortress = 10002; // placed by tile 83
constexpr int kKindBoss = 50;
constexpr int kKindMapEnemy = 100;
constexpr int kKindPowerItem = 200;

// One timetable row, the twelve columns that the game keeps (the other three are written as 0).
struct StoryLine {
  int time = 0;
  int hp = 0;
  int kind = 0;
  double x = 0;
  double y = 0;
  int vx = 0;
  int vy = 0;
  int imageKind = 0;
  int size = 0;
  int lifetime = 0;
  int angle = 0;
  int param1 = 0;
};

class Timetable {
 public:
  Timetable(std::string title, std::string subtitle);

  // A comment line of its own; the text must not hold a line feed.
  void Note(const std::string& text);
  void Add(const StoryLine& row);

  const std::vector<StoryLine>& Rows() const { return rows_; }
  std::string Text() const;

 private:
  std::string header_;
  std::string body_;
  std::vector<StoryLine> rows_;
};

// What the game's reader makes of a story file: the rows it completes, in file order.
struct ReadRow {
  long column[15] = {};  // whole-number reading of every column
  double x = 0, y = 0;   // columns 3 and 4, read as decimals
};
struct ReadStory {
  std::vector<ReadRow> rows;
  int danglingFields = 0;  // fields stored into a row that the file never completes
  bool headerComplete = false;
};
ReadStory ReadStoryText(const std::string& text);

}  // namespace levels
