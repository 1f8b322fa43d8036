// Building blocks for the timetables: each call writes one enemy row with the heading, image and
// lifetime that its flight pattern wants, so the wave tables read as a level designer's notes.
#pragma once

#include <string>

#include "story.h"

namespace levels {

// Which of the five enemy images each family of patterns wears.
constexpr int kImageScout = 1;    // straight fliers and risers
constexpr int kImageRaider = 2;   // diagonal and crossing fliers
constexpr int kImageDancer = 3;   // zigzags, loops and curves
constexpr int kImageHunter = 4;   // hooks and hunters
constexpr int kImageHeavy = 5;    // sweepers, mines and drifters

class Waves {
 public:
  explicit Waves(Timetable& table) : table_(table) {}

  // A comment line that opens a wave; the frame is shown as minutes:seconds at 60 frames a second.
  void Wave(int frame, const std::string& text);
  void Note(const std::string& text) { table_.Note(text); }

  // Kind 1: straight down from above the screen.
  void Drop(int time, double x, int speed, int hp = 1);
  // Kind 3: straight up from the bottom edge.
  void Rise(int time, double x, int speed, int hp = 1);
  // Kinds 2 and 12: a straight line at (vx, vy), facing where it flies.
  void Line(int time, int kind, double x, double y, int vx, int vy, int hp = 1);
  // Kind 4: sweeps between columns 10 and 370 while sinking; rightwards chooses the first way.
  void Sweep(int time, double x, bool rightwards, int speed, int hp = 2);
  // Kind 5: zigzags down the field, entering from the left (heading 0) or the right (180).
  void Zigzag(int time, bool fromLeft, double y, int hp = 1, int lifetime = 0);
  // Kind 6: crosses, turns back along a small loop, and leaves to the right.
  void Loop(int time, bool fromLeft, double y, int hp = 1);
  // Kinds 7 and 8: a long gentle curve, clockwise (7) or anticlockwise (8), from a heading.
  void Curve(int time, int kind, double x, double y, int heading, int hp = 1);
  // Kinds 9 and 10: dives straight down, hooks round below y 200 and climbs away.
  void Hook(int time, int kind, double x, int hp = 1);
  // Kind 11: homes on the player point until its lifetime runs out.
  void Hunt(int time, double x, double y, int lifetime, int hp = 2);
  // Kind 13: sinks at `speed` and drifts sideways at a speed of its own choosing.
  void Mine(int time, double x, int speed, int hp = 2);
  // Kind 14: crosses at `speed` (negative: leftwards) and drifts up or down on its own.
  void Drift(int time, double y, int speed, int hp = 2);

  void Boss(int time, double x, int y, int hp, int lifetime);
  void PowerItem(int time, double x, double y, int hp);
  void Templates(int turretHp, int missileHp, int fortressHp);
  // An all-zero row: it matches no frame and no template.
  void Blank();

 private:
  // Adds the row; a lifetime of 0 means "until it leaves the field", plus a short margin.
  void Put(StoryLine row);

  Timetable& table_;
};

}  // namespace levels
