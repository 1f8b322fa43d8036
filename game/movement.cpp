// The fourteen movement kinds of the ordinary enemies. Each begins with the fire roll; the order
// of the random draws within a frame is part of the game's behaviour, so keep it as it stands.
#include <cmath>

#include "game.h"

namespace {

// One chance in 800 per frame to start (or restart) the countdown to a shot.
void FireRoll(Enemy& e) {
  if (RandomRange(1, 800) == 1) e.fireTimer = 200;
}

// Five pixels along heading d (degrees); vx and vy keep the unit vector, not the step.
void StepAlong(Enemy& e, double d) {
  e.vx = std::cos(d * kPi / 180);
  e.vy = std::sin(d * kPi / 180);
  e.x = e.x + e.vx * 5;
  e.y = e.y + e.vy * 5;
}

// The curving kinds steer by whole degrees while the heading itself keeps its halves.
// std::trunc rather than an int cast: a heading from the timetable may be any size.
void StepAlongWholeDegrees(Enemy& e) { StepAlong(e, std::trunc(e.angle)); }

void Straight(Enemy& e) {
  e.x += e.vx;
  e.y += e.vy;
}

// Kinds 13 and 14: one speed drawn in the first frame, -0.99 to 0.99 in hundredths.
double DrawDriftSpeed() {
  int first = RandomRange(1, 100);
  int second = RandomRange(1, 100);
  return (first - second) / 100.0;
}

// Whole numbers only; + 0.0 keeps a truncated -0.x from leaving a negative zero behind.
double WholeTowardZero(double v) { return std::trunc(v) + 0.0; }

}  // namespace

void MoveVertical(int index) {
  Enemy& e = gEnemies[index];
  FireRoll(e);
  e.y += e.vy;
}

void MoveLinear(int index) {
  Enemy& e = gEnemies[index];
  FireRoll(e);
  Straight(e);
}

void MoveVerticalAlt(int index) { MoveVertical(index); }

void MoveSweep(int index) {
  Enemy& e = gEnemies[index];
  FireRoll(e);
  if (e.x <= 10) e.param1 = 1;
  if (e.x >= 370) e.param1 = 0;
  if (e.param1 == 1) e.x += 1;
  if (e.param1 == 0) e.x -= 1;
  e.y += e.vy;
}

void MoveTurnAtEdges(int index) {
  Enemy& e = gEnemies[index];
  FireRoll(e);
  if (e.angle <= 0) e.param1 = 0;
  if (e.angle >= 180) e.param1 = 1;
  if (e.param1 == 0 && e.x > 364) e.angle += 10;
  if (e.param1 == 1 && e.x < 124) e.angle -= 10;
  StepAlong(e, e.angle);
}

void MoveLoopAtEdges(int index) {
  Enemy& e = gEnemies[index];
  FireRoll(e);
  if (e.angle >= 180) e.param1 = 1;
  if (e.angle >= 360) e.param1 = 2;
  if (e.param1 == 0 && e.x > 364) e.angle += 10;
  // Still clockwise at the left edge: the loop closes back over the way it came in.
  if (e.param1 == 1 && e.x < 124) e.angle += 10;
  StepAlong(e, e.angle);
}

void MoveCurvePlus(int index) {
  Enemy& e = gEnemies[index];
  FireRoll(e);
  e.angle += 0.5;
  StepAlongWholeDegrees(e);
}

void MoveCurveMinus(int index) {
  Enemy& e = gEnemies[index];
  FireRoll(e);
  e.angle -= 0.5;
  StepAlongWholeDegrees(e);
}

void MoveHookPlus(int index) {
  Enemy& e = gEnemies[index];
  FireRoll(e);
  if (e.angle >= 270) e.param1 = 1;
  if (e.param1 == 0 && e.y > 200) e.angle += 3;
  e.x -= 0.5;
  StepAlongWholeDegrees(e);
}

void MoveHookMinus(int index) {
  Enemy& e = gEnemies[index];
  FireRoll(e);
  if (e.angle >= 270) e.param1 = 1;
  if (e.param1 == 0 && e.y > 200) e.angle -= 3;
  e.x += 0.5;
  StepAlongWholeDegrees(e);
}

void MoveHoming(int index) {
  Enemy& e = gEnemies[index];
  FireRoll(e);
  double dx = e.x - gPlayerX;
  double dy = gPlayerY - e.y;
  if (dx == 0 && dy == 0) {
    // Sitting on the player point: no direction to go.
    e.vx = 0;
    e.vy = 0;
  } else {
    double a = std::atan2(dy, dx) / kPi * 180 + 360;
    // Half pixels per frame, whole numbers from -5 to 5.
    e.vx = WholeTowardZero(-std::cos(a * kPi / 180) * 5);
    e.vy = WholeTowardZero(std::sin(a * kPi / 180) * 5);
  }
  e.x += e.vx * 0.5;
  e.y += e.vy * 0.5;
}

void MoveLinearAlt(int index) { MoveLinear(index); }

void MoveDriftX(int index) {
  Enemy& e = gEnemies[index];
  FireRoll(e);
  if (e.param1 == 0) {
    e.vx = DrawDriftSpeed();
    e.param1 = 1;
  }
  Straight(e);
}

void MoveDriftY(int index) {
  Enemy& e = gEnemies[index];
  FireRoll(e);
  if (e.param1 == 0) {
    e.vy = DrawDriftSpeed();
    e.param1 = 1;
  }
  Straight(e);
}
