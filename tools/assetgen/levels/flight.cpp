#include "flight.h"

#include <algorithm>
#include <cmath>

namespace levels {

namespace {

constexpr double kPi = 3.1415926535;  // the game's value
constexpr double kRollChance = 1.0 / 800;
constexpr int kCountdown = 200;

struct Body {
  double x, y, vx, vy, angle, param1;
};

bool InAliveZone(const Body& b) { return b.x > -50 && b.x < 499 && b.y > -50 && b.y < 500; }
bool InFireZone(const Body& b) { return b.x > 64 && b.x < 448 && b.y > 31 && b.y < 481; }
// A shot at the player point (x 80..440, y 31..481) hits an enemy centred at (x, y) when it lies
// in x - 16..x + 32 and y - 16..y + 32.
bool InReach(const Body& b) { return b.x + 32 >= 80 && b.x - 16 <= 440 && b.y + 32 >= 31 && b.y - 16 <= 481; }

void StepAlong(Body& b, double heading) {
  b.vx = std::cos(heading * kPi / 180);
  b.vy = std::sin(heading * kPi / 180);
  b.x += b.vx * 5;
  b.y += b.vy * 5;
}

// One frame of movement; `drift` is the speed that kinds 13 and 14 draw in their first frame.
void Move(int kind, Body& b, double drift) {
  switch (kind) {
    case 1:
    case 3:
      b.y += b.vy;
      break;
    case 2:
    case 12:
      b.x += b.vx;
      b.y += b.vy;
      break;
    case 4:
      if (b.x <= 10) b.param1 = 1;
      if (b.x >= 370) b.param1 = 0;
      if (b.param1 == 1) b.x += 1;
      if (b.param1 == 0) b.x -= 1;
      b.y += b.vy;
      break;
    case 5:
      if (b.angle <= 0) b.param1 = 0;
      if (b.angle >= 180) b.param1 = 1;
      if (b.param1 == 0 && b.x > 364) b.angle += 10;
      if (b.param1 == 1 && b.x < 124) b.angle -= 10;
      StepAlong(b, b.angle);
      break;
    case 6:
      if (b.angle >= 180) b.param1 = 1;
      if (b.angle >= 360) b.param1 = 2;
      if (b.param1 == 0 && b.x > 364) b.angle += 10;
      if (b.param1 == 1 && b.x < 124) b.angle += 10;
      StepAlong(b, b.angle);
      break;
    case 7:
      b.angle += 0.5;
      StepAlong(b, std::trunc(b.angle));
      break;
    case 8:
      b.angle -= 0.5;
      StepAlong(b, std::trunc(b.angle));
      break;
    case 9:
    case 10:
      if (b.angle >= 270) b.param1 = 1;
      if (b.param1 == 0 && b.y > 200) b.angle += kind == 9 ? 3 : -3;
      b.x += kind == 9 ? -0.5 : 0.5;
      StepAlong(b, std::trunc(b.angle));
      break;
    case 11: {
      const double dx = b.x - kModelPlayerX, dy = kModelPlayerY - b.y;
      if (dx == 0 && dy == 0) {
        b.vx = b.vy = 0;
      } else {
        const double a = std::atan2(dy, dx) / kPi * 180 + 360;
        b.vx = std::trunc(-std::cos(a * kPi / 180) * 5);
        b.vy = std::trunc(std::sin(a * kPi / 180) * 5);
      }
      b.x += b.vx * 0.5;
      b.y += b.vy * 0.5;
      break;
    }
    case 13:
    case 14:
      if (b.param1 == 0) {
        (kind == 13 ? b.vx : b.vy) = drift;
        b.param1 = 1;
      }
      b.x += b.vx;
      b.y += b.vy;
      break;
    default:
      break;
  }
}

// Flies with a given lifetime (or until `limit` frames when lifetime <= 0 is not wanted).
FlightReport FlyOnce(const StoryLine& row, int lifetime, double drift) {
  FlightReport rep;
  rep.bulletsAtFrame.assign(kStageFrames + 1, 0.0);
  Body b{row.x, row.y, static_cast<double>(row.vx), static_cast<double>(row.vy), static_cast<double>(row.angle),
         static_cast<double>(row.param1)};
  // A bullet at frame g of the enemy's life comes from a success at g - 199 followed by no success
  // in the 199 frames after it.
  const double fireWeight = kRollChance * std::pow(1 - kRollChance, kCountdown - 1);
  for (int g = 0;; ++g) {
    Move(row.kind, b, drift);
    ++rep.framesAlive;
    if (InReach(b)) ++rep.framesInReach;
    if (InFireZone(b)) {
      ++rep.framesInFireZone;
      const int frame = row.time + g;
      if (g >= kCountdown - 1 && frame <= kStageFrames) {
        rep.bulletsAtFrame[frame] += fireWeight;
        rep.expectedBullets += fireWeight;
      }
    }
    if (g + 1 >= lifetime) break;
    if (!InAliveZone(b)) {
      rep.leftField = true;
      break;
    }
  }
  rep.roughBullets = std::max(0, rep.framesAlive - kCountdown) * kRollChance;
  return rep;
}

// The speeds that kinds 13 and 14 can draw, (a - b) / 100 for a and b from 1 to 100, with weights.
template <typename F>
void ForEachDrift(const StoryLine& row, F&& f) {
  if ((row.kind == 13 || row.kind == 14) && row.param1 == 0) {
    for (int d = -99; d <= 99; ++d) f(d / 100.0, (100 - std::abs(d)) / 10000.0);
  } else {
    f(0.0, 1.0);
  }
}

}  // namespace

FlightReport Fly(const StoryLine& row) {
  FlightReport total;
  total.bulletsAtFrame.assign(kStageFrames + 1, 0.0);
  double framesAlive = 0, framesInReach = 0, framesInFire = 0;
  bool allLeft = true;
  ForEachDrift(row, [&](double drift, double weight) {
    const FlightReport one = FlyOnce(row, row.lifetime, drift);
    framesAlive += weight * one.framesAlive;
    framesInReach += weight * one.framesInReach;
    framesInFire += weight * one.framesInFireZone;
    allLeft = allLeft && one.leftField;
    total.expectedBullets += weight * one.expectedBullets;
    total.roughBullets += weight * one.roughBullets;
    for (int f = 0; f <= kStageFrames; ++f) total.bulletsAtFrame[f] += weight * one.bulletsAtFrame[f];
  });
  total.framesAlive = static_cast<int>(std::lround(framesAlive));
  total.framesInReach = static_cast<int>(std::lround(framesInReach));
  total.framesInFireZone = static_cast<int>(std::lround(framesInFire));
  total.leftField = allLeft;
  return total;
}

int FramesToLeave(const StoryLine& row, int limit) {
  int worst = 0;
  bool stays = false;
  ForEachDrift(row, [&](double drift, double) {
    const FlightReport one = FlyOnce(row, limit, drift);
    if (!one.leftField) stays = true;
    worst = std::max(worst, one.framesAlive);
  });
  return stays ? -1 : worst;
}

}  // namespace levels
