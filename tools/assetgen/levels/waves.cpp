/*
 * Turns each flight pattern into one timetable row. Flier fills the fields every small enemy
 * shares, and each pattern method then sets its kind, start point, velocity and heading. Put fills
 * in a lifetime from the frames the flight takes to leave the field, then adds the row to the
 * Timetable. Boss, PowerItem, Templates and Blank add their rows to the table directly, so they
 * skip that lifetime step.
 */
#include "waves.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "flight.h"

namespace levels {

namespace {

constexpr int kSmall = 32;
constexpr int kLeaveMargin = 10;

// Gives degrees in 0..359 with y growing downwards. For example (3, 3) gives 45, and (-2, -2)
// gives -135, which becomes 225. A downward flight (0, 5) gives 90, matching the heading Drop
// sets.
int HeadingOf(int vx, int vy) {
  int deg = static_cast<int>(std::lround(std::atan2(vy, vx) * 180 / 3.141592653589793));
  return deg < 0 ? deg + 360 : deg;
}

StoryLine Flier(int time, int hp, int kind, double x, double y, int image) {
  StoryLine r;
  r.time = time;
  r.hp = hp;
  r.kind = kind;
  r.x = x;
  r.y = y;
  r.imageKind = image;
  r.size = kSmall;
  return r;
}

}  // namespace

void Waves::Wave(int frame, const std::string& text) {
  char stamp[32];
  // Frame 7320 gives 7320 / 3600 = 2 minutes and 7320 / 60 % 60 = 2 seconds, so the stamp is "2:02
  // ".
  std::snprintf(stamp, sizeof stamp, "%d:%02d ", frame / 3600, frame / 60 % 60);
  table_.Note(stamp + text);
}

void Waves::Put(StoryLine row) {
  if (row.lifetime == 0) {
    // A negative count means the flight was not found to leave the field. Patterns that hover or
    // circle must therefore pass their own lifetime, as Zigzag and Hunt can.
    const int frames = FramesToLeave(row, 4000);
    if (frames < 0) throw std::logic_error("an enemy that never leaves needs a lifetime");
    // The margin lets the enemy clear the edge fully before the row expires.
    row.lifetime = frames + kLeaveMargin;
  }
  table_.Add(row);
}

void Waves::Drop(int time, double x, int speed, int hp) {
  StoryLine r = Flier(time, hp, 1, x, -30, kImageScout);
  r.vy = speed;
  r.angle = 90;
  Put(r);
}

void Waves::Rise(int time, double x, int speed, int hp) {
  StoryLine r = Flier(time, hp, 3, x, 490, kImageScout);
  r.vy = -speed;
  r.angle = 270;
  Put(r);
}

void Waves::Line(int time, int kind, double x, double y, int vx, int vy, int hp) {
  StoryLine r = Flier(time, hp, kind, x, y, kImageRaider);
  r.vx = vx;
  r.vy = vy;
  r.angle = HeadingOf(vx, vy);
  Put(r);
}

void Waves::Sweep(int time, double x, bool rightwards, int speed, int hp) {
  StoryLine r = Flier(time, hp, 4, x, -30, kImageHeavy);
  r.vy = speed;
  r.angle = 90;
  r.param1 = rightwards ? 1 : 0;
  Put(r);
}

void Waves::Zigzag(int time, bool fromLeft, double y, int hp, int lifetime) {
  StoryLine r = Flier(time, hp, 5, fromLeft ? -40 : 490, y, kImageDancer);
  r.angle = fromLeft ? 0 : 180;
  r.param1 = fromLeft ? 0 : 1;
  r.lifetime = lifetime;
  Put(r);
}

void Waves::Loop(int time, bool fromLeft, double y, int hp) {
  StoryLine r = Flier(time, hp, 6, fromLeft ? -40 : 490, y, kImageDancer);
  r.angle = fromLeft ? 0 : 180;
  Put(r);
}

void Waves::Curve(int time, int kind, double x, double y, int heading, int hp) {
  StoryLine r = Flier(time, hp, kind, x, y, kImageDancer);
  r.angle = heading;
  Put(r);
}

void Waves::Hook(int time, int kind, double x, int hp) {
  // From y -40 in steps of 5 the dive meets y 200 exactly and the turn starts on the next frame.
  StoryLine r = Flier(time, hp, kind, x, -40, kImageHunter);
  r.angle = 90;
  Put(r);
}

void Waves::Hunt(int time, double x, double y, int lifetime, int hp) {
  StoryLine r = Flier(time, hp, 11, x, y, kImageHunter);
  r.angle = 90;
  r.lifetime = lifetime;
  Put(r);
}

void Waves::Mine(int time, double x, int speed, int hp) {
  StoryLine r = Flier(time, hp, 13, x, -30, kImageHeavy);
  r.vy = speed;
  r.angle = 90;
  Put(r);
}

void Waves::Drift(int time, double y, int speed, int hp) {
  StoryLine r = Flier(time, hp, 14, speed > 0 ? -40 : 490, y, kImageHeavy);
  r.vx = speed;
  r.angle = speed > 0 ? 0 : 180;
  Put(r);
}

// Adds straight to the table, so the lifetime given is kept as it stands and nothing is computed
// for it.
void Waves::Boss(int time, double x, int y, int hp, int lifetime) {
  StoryLine r;
  r.time = time;
  r.hp = hp;
  r.kind = kKindBoss;
  r.x = x;
  r.y = y;
  r.imageKind = 100;
  r.size = 96;
  r.lifetime = lifetime;
  r.angle = 90;
  table_.Add(r);
}

void Waves::PowerItem(int time, double x, double y, int hp) {
  StoryLine r;
  r.time = time;
  r.hp = hp;
  r.kind = kKindPowerItem;
  r.x = x;
  r.y = y;
  table_.Add(r);
}

// Here the time field holds the template id instead of a frame, and each row has no position.
void Waves::Templates(int turretHp, int missileHp, int fortressHp) {
  const struct {
    int id, hp, image, size;
  } rows[] = {{kTemplateTurret, turretHp, 101, 32},
              {kTemplateMissile, missileHp, 105, 32},
              {kTemplateFortress, fortressHp, 110, 64}};
  for (const auto& t : rows) {
    StoryLine r;
    r.time = t.id;
    r.hp = t.hp;
    r.kind = kKindMapEnemy;
    r.imageKind = t.image;
    r.size = t.size;
    table_.Add(r);
  }
}

void Waves::Blank() { table_.Add(StoryLine{}); }

}  // namespace levels
