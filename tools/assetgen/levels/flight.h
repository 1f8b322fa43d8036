// A model of how a timetable enemy flies and how often it fires if nobody shoots it, used to size
// the waves: the movement of the fourteen kinds as the game runs them, and the fire rule (a 1-in-800
// roll each frame arms a 200-frame countdown, restarted by a later success, that fires if the enemy
// is still alive and inside the fire zone when it runs out).
#pragma once

#include <vector>

#include "story.h"

namespace levels {

// Where the player point is assumed to wait for the homing kind.
constexpr double kModelPlayerX = 174;
constexpr double kModelPlayerY = 400;

struct FlightReport {
  int framesAlive = 0;      // frames from spawn to removal (lifetime or leaving the alive zone)
  int framesInReach = 0;    // frames in which a shot from the player point can hit it
  int framesInFireZone = 0; // frames in which a finished countdown would fire
  bool leftField = false;   // removed by the alive zone rather than by its lifetime
  // Expected bullets, spread over the stage frame in which they would be fired (index = frame).
  std::vector<double> bulletsAtFrame;
  double expectedBullets = 0;
  double roughBullets = 0;  // (frames on the field beyond the first 200) / 800
};

// Flies one row; kinds 13 and 14 are averaged over every speed that their two draws can give.
FlightReport Fly(const StoryLine& row);

// Frames until the row's enemy leaves the alive zone of its own accord (the slowest of the random
// speeds for kinds 13 and 14), or -1 when it would not within `limit` frames.
int FramesToLeave(const StoryLine& row, int limit);

}  // namespace levels
