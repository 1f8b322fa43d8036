/*
 * Runs each of the fourteen movement kinds one frame at a time through a table of move functions
 * indexed by kind. Before each frame the shared random generator is primed so the 1-in-800 fire
 * roll fails or succeeds on demand. Put resets slot 0 of gEnemies and Step primes a failing roll
 * before every frame, so positions, headings and draw counts depend only on the kind's own rules.
 * DrawsBetween counts how many values a move took from the generator, and Heading rebuilds the
 * exact cos/sin velocity a heading should give.
 */
#include <cmath>
#include <cstdint>

#include "support.h"

namespace {

using MoveFn = void (*)(int);
// The index equals the kind number. Entry 0 is null and no test calls it.
constexpr MoveFn kMoves[15] = {nullptr,         MoveVertical,  MoveLinear,     MoveVerticalAlt,
                               MoveSweep,       MoveTurnAtEdges, MoveLoopAtEdges, MoveCurvePlus,
                               MoveCurveMinus,  MoveHookPlus,  MoveHookMinus,  MoveHoming,
                               MoveLinearAlt,   MoveDriftX,    MoveDriftY};

// Raw generator values for which the 1-in-800 fire roll succeeds, and for which it fails.
const std::pair<int, int> kRollHits = RawFor(1, 800, 1);
// Raw values from just past the top of the hit range up to 32767 make the fire roll fail.
const std::pair<int, int> kRollMisses = {kRollHits.second + 1, 32767};

// How many values were drawn from the generator between two of its states.
int DrawsBetween(std::uint32_t before, std::uint32_t after) {
  // Steps the copy of the earlier state with the generator's multiply-and-add, with unsigned
  // wraparound mod 2^32, until it equals the later one. A state two steps on returns 2. A state
  // not reached within 64 steps returns -1.
  for (int n = 0; n < 64; n++) {
    if (before == after) return n;
    before = before * 22695477u + 1u;
  }
  return -1;
}

// Degrees go to radians the same way for both axes, so exact comparisons match a velocity built
// from cos and sin of the same degree value.
double Heading(double degrees, bool cosine) {
  return cosine ? std::cos(degrees * kPi / 180) : std::sin(degrees * kPi / 180);
}

class MovementTest : public GameTest {
 protected:
  Enemy& Put(int kind, double x, double y, double vx = 0, double vy = 0, double angle = 0,
             double param1 = 0) {
    // Always reuses slot 0 and clears it first, so a second Put in one test overwrites the enemy a
    // caller may still hold by reference. Lifetime 1000 and active 1 keep it live for the frames
    // run.
    Enemy& e = gEnemies[0];
    e = Enemy{};
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.vx = vx;
    e.vy = vy;
    e.angle = angle;
    e.param1 = param1;
    e.lifetime = 1000;
    e.active = 1;
    return e;
  }
  // Frames of movement with every fire roll failing, so only the kind's own draws matter.
  void Step(int frames = 1) {
    for (int f = 0; f < frames; f++) {
      // A failing ASSERT here ends only this helper, not the calling test.
      ASSERT_TRUE(PrimeRandom({kRollMisses}));
      kMoves[gEnemies[0].kind](0);
    }
  }
};

TEST_F(MovementTest, EveryKindRollsOnceForFireBeforeMoving) {
  for (int kind = 1; kind <= 14; kind++) {
    SCOPED_TRACE(kind);
    // A successful roll arms the timer, and restarts one that is already running.
    Enemy& e = Put(kind, 200, 200, 0, 0, 90, 1);
    e.fireTimer = 57;
    ASSERT_TRUE(PrimeRandom({kRollHits}));
    std::uint32_t before = GetRandomState();
    kMoves[kind](0);
    EXPECT_EQ(e.fireTimer, 200);
    // param1 1 keeps kinds 13 and 14 from drawing a speed: one draw in all.
    EXPECT_EQ(DrawsBetween(before, GetRandomState()), 1);

    // A fresh slot-0 enemy with the timer at 57 again: a missed roll must leave it untouched.
    Put(kind, 200, 200, 0, 0, 90, 1).fireTimer = 57;
    ASSERT_TRUE(PrimeRandom({kRollMisses}));
    kMoves[kind](0);
    EXPECT_EQ(gEnemies[0].fireTimer, 57);
  }
}

struct StraightCase {
  int kind;
  double vx, vy;
  double wantX, wantY;
};

TEST_F(MovementTest, StraightKindsMoveByTheirSpeeds) {
  // Kinds 1 and 3 add only vy, for example 100 - 4 = 96. Kinds 2 and 12 add both speeds.
  const StraightCase cases[] = {
      {1, 3, 2, 100, 102},  // vertical kinds ignore vx
      {3, 3, -4, 100, 96},
      {2, 3, -2, 103, 98},
      {12, -1, 7, 99, 107},
  };
  for (const StraightCase& c : cases) {
    SCOPED_TRACE(c.kind);
    Put(c.kind, 100, 100, c.vx, c.vy);
    Step();
    EXPECT_EQ(gEnemies[0].x, c.wantX);
    EXPECT_EQ(gEnemies[0].y, c.wantY);
  }
}

struct SweepCase {
  double x, param1;
  double wantX, wantParam1;
};

TEST_F(MovementTest, SweepTurnsAtItsColumnsInTheSameFrame) {
  const SweepCase cases[] = {
      {10, 0, 11, 1},     // at 10 exactly it already moves right
      {370, 1, 369, 0},   // at 370 exactly it already moves left
      {11, 0, 10, 0},
      {369, 1, 370, 1},
      {200, 2, 200, 2},   // neither state: no sideways movement
      {5, 2, 6, 1},       // ...until an edge sets one
  };
  for (const SweepCase& c : cases) {
    SCOPED_TRACE(c.x);
    // vx 9 never applies sideways. Only the one-pixel sweep moves x, and y still gains vy 3. At x
    // 10 or below param1 becomes 1 and at 370 or above it becomes 0, both before the step.
    // Starting at 11 it steps to 10 and turns on the next frame.
    Put(4, c.x, 100, 9, 3, 0, c.param1);
    Step();
    EXPECT_EQ(gEnemies[0].x, c.wantX);
    EXPECT_EQ(gEnemies[0].param1, c.wantParam1);
    EXPECT_EQ(gEnemies[0].y, 103);
  }
}

struct EdgeCase {
  const char* what;
  int kind;
  double x, angle, param1;
  double wantAngle, wantParam1;
};

TEST_F(MovementTest, TurningKindsAtTheirEdges) {
  const EdgeCase cases[] = {
      {"kind 5 at 364 does not turn", 5, 364, 0, 0, 0, 0},
      {"kind 5 past 364 turns clockwise", 5, 364.5, 0, 0, 10, 0},
      {"kind 5 heading 0 forgets param1 1", 5, 100, 0, 1, 0, 0},
      {"kind 5 heading 180 turns back at the left", 5, 123, 180, 0, 170, 1},
      {"kind 5 at 124 does not turn", 5, 124, 180, 1, 180, 1},
      {"kind 5 with another state never turns", 5, 400, 90, 7, 90, 7},
      {"kind 6 turns at the right like kind 5", 6, 364.5, 0, 0, 10, 0},
      {"kind 6 keeps turning clockwise at the left", 6, 123, 180, 0, 190, 1},
      {"kind 6 from 360 flies straight", 6, 400, 360, 0, 360, 2},
      {"kind 6 from 360 at the left edge too", 6, 100, 360, 1, 360, 2},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Kind 5 turns by 10 degrees per frame once x is past 364 heading 0, or below 124 heading 180.
    // At the left, kind 6 keeps turning clockwise instead. Heading 360 sets param1 2, and the kind
    // then flies straight.
    Put(c.kind, c.x, 100, 0, 0, c.angle, c.param1);
    Step();
    const Enemy& e = gEnemies[0];
    EXPECT_EQ(e.angle, c.wantAngle);
    EXPECT_EQ(e.param1, c.wantParam1);
    // The step follows the heading after the turn, 5 pixels long.
    EXPECT_EQ(e.vx, Heading(c.wantAngle, true));
    EXPECT_EQ(e.vy, Heading(c.wantAngle, false));
    EXPECT_EQ(e.x, c.x + e.vx * 5);
    EXPECT_EQ(e.y, 100 + e.vy * 5);
  }
}

TEST_F(MovementTest, TurnAtEdgesZigzagsDownThePlayField) {
  // From 359 heading right: 364 (no turn), 369, then eighteen frames of turning to 180.
  Enemy& e = Put(5, 359, 100, 0, 0, 0, 0);
  Step(2);
  EXPECT_EQ(e.x, 369);
  EXPECT_EQ(e.angle, 0);
  Step(18);
  EXPECT_EQ(e.angle, 180);
  EXPECT_NEAR(e.x, 364, 1e-6);
  // The 17 turning steps at 10 to 170 degrees add 5 times the sum of sin(10k°), which equals cot
  // 5°. Their cosines cancel, and the step at 180 takes 369 back to 364.
  EXPECT_NEAR(e.y, 100 + 5 / std::tan(5 * kPi / 180), 0.01);
  // Straight left until past 124, then back round to 0.
  int frames = 0;
  while (e.angle == 180 && frames < 100) {
    Step();
    frames++;
  }
  EXPECT_LT(e.x - 5 * Heading(170, true), 124);  // the turn began once x was below 124
  Step(17);
  EXPECT_EQ(e.angle, 0);
  EXPECT_EQ(e.param1, 1);  // reset only by the next frame's heading test
  Step();
  EXPECT_EQ(e.param1, 0);
  EXPECT_EQ(e.angle, 0);
}

TEST_F(MovementTest, LoopAtEdgesMakesOneLoopThenFliesStraight) {
  Enemy& e = Put(6, 369, 100, 0, 0, 0, 0);
  int frames = 0;
  while (e.param1 != 2 && frames < 2000) {
    Step();
    frames++;
  }
  ASSERT_EQ(e.param1, 2);
  EXPECT_EQ(e.angle, 360);
  const double y = e.y;
  Step(10);
  EXPECT_EQ(e.angle, 360);
  // sin of 360 degrees in doubles is a tiny nonzero value, so y only stays put within a tolerance.
  EXPECT_NEAR(e.y, y, 1e-6);
}

struct CurveCase {
  int kind;
  double startAngle;
  double wantHeadings[4];  // the whole degrees stepped along in the first four frames
};

TEST_F(MovementTest, CurvesStepAlongTheTruncatedHeading) {
  const CurveCase cases[] = {
      {7, 90, {90, 91, 91, 92}},
      {8, 90, {89, 89, 88, 88}},
      {8, 1, {0, 0, 0, -1}},  // 0.5, 0 and -0.5 all step along 0
      {7, -2, {-1, -1, 0, 0}},
  };
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " from " << c.startAngle);
    Enemy& e = Put(c.kind, 200, 200, 0, 0, c.startAngle);
    for (int f = 0; f < 4; f++) {
      const double x = e.x;
      const double y = e.y;
      Step();
      // The angle moves by half a degree per frame, but the step uses it truncated toward zero.
      // From 1, kind 8 has 0.5, 0 and -0.5, which all step along 0. From -2, kind 7's -1.5 steps
      // along -1, not -2.
      EXPECT_EQ(e.angle, c.startAngle + (c.kind == 7 ? 0.5 : -0.5) * (f + 1));
      EXPECT_EQ(e.vx, Heading(c.wantHeadings[f], true)) << "frame " << f;
      EXPECT_EQ(e.vy, Heading(c.wantHeadings[f], false)) << "frame " << f;
      EXPECT_EQ(e.x, x + e.vx * 5);
      EXPECT_EQ(e.y, y + e.vy * 5);
    }
  }
}

struct HookCase {
  const char* what;
  int kind;
  double y, angle, param1;
  double wantAngle, wantParam1, wantDriftX;
};

TEST_F(MovementTest, HooksTurnOnlyBelowTheLine) {
  const HookCase cases[] = {
      {"kind 9 at 200 does not turn", 9, 200, 90, 0, 90, 0, -0.5},
      {"kind 9 below 200 turns clockwise", 9, 201, 90, 0, 93, 0, -0.5},
      {"kind 10 at 200 does not turn", 10, 200, 90, 0, 90, 0, 0.5},
      {"kind 10 below 200 turns anticlockwise", 10, 201, 90, 0, 87, 0, 0.5},
      {"kind 9 at 270 stops turning", 9, 300, 270, 0, 270, 1, -0.5},
      {"kind 10 from 270 never turns", 10, 300, 270, 0, 270, 1, 0.5},
      {"kind 9 in another state never turns", 9, 300, 100, 3, 100, 3, -0.5},
  };
  for (const HookCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Only y above 200 and param1 0 allow a 3-degree turn, clockwise for kind 9 and anticlockwise
    // for kind 10. Kind 9 drifts 0.5 left and kind 10 0.5 right every frame regardless.
    Enemy& e = Put(c.kind, 250, c.y, 0, 0, c.angle, c.param1);
    Step();
    EXPECT_EQ(e.angle, c.wantAngle);
    EXPECT_EQ(e.param1, c.wantParam1);
    EXPECT_EQ(e.vx, Heading(std::trunc(c.wantAngle), true));
    EXPECT_EQ(e.x, 250 + c.wantDriftX + e.vx * 5);
    EXPECT_EQ(e.y, c.y + e.vy * 5);
  }
}

TEST_F(MovementTest, HooksMakeAHalfCircleFromTheLine) {
  // Heading down from y 150: 200 is met exactly, the turn starts a frame later.
  Enemy& nine = Put(9, 300, 150, 0, 0, 90, 0);
  // Ten 5-pixel steps from 150 land exactly on 200, which does not count as below the line, so the
  // eleventh frame still heads down to 205. Sixty 3-degree turns then carry kind 9 from 90 to 270.
  Step(11);
  EXPECT_EQ(nine.y, 205);
  EXPECT_EQ(nine.angle, 90);
  Step(60);
  EXPECT_EQ(nine.angle, 270);
  EXPECT_EQ(nine.param1, 0);
  Step();
  EXPECT_EQ(nine.param1, 1);
  EXPECT_EQ(nine.angle, 270);

  // Kind 10 turns to -90 and stops through the line, with param1 still 0.
  Enemy& ten = Put(10, 100, 150, 0, 0, 90, 0);
  // Kind 10 turns the other way, from 90 to -90, and never meets 270, so param1 stays 0. Heading
  // up takes it back over the line, where turning stops.
  Step(71);
  EXPECT_EQ(ten.angle, -90);
  Step(50);
  EXPECT_EQ(ten.angle, -90);
  EXPECT_EQ(ten.param1, 0);
  EXPECT_LE(ten.y, 200);
}

struct HomingCase {
  const char* what;
  double x, y;
  int playerX, playerY;
  double wantVx, wantVy;
};

TEST_F(MovementTest, HomingMovesInWholeHalfPixelsTowardsThePlayer) {
  const HomingCase cases[] = {
      {"player straight left", 200, 100, 100, 100, -5, 0},
      {"player straight right", 100, 100, 200, 100, 5, 0},
      {"player straight below", 200, 100, 200, 300, 0, 5},
      {"player straight above", 200, 300, 200, 100, 0, -5},
      {"player on a diagonal", 200, 200, 100, 300, -3, 3},
      {"player nearly straight left", 200, 100, 100, 110, -4, 0},
      {"enemy on the player point", 174, 400, 174, 400, 0, 0},
  };
  for (const HomingCase& c : cases) {
    SCOPED_TRACE(c.what);
    gPlayerX = c.playerX;
    gPlayerY = c.playerY;
    // The speeds 9 and 33 are overwritten or ignored. Each component is 5 times the direction to
    // the player, truncated toward zero: 5·cos 45° ≈ 3.54 gives 3, and at about 5.7 degrees 4.975
    // and 0.497 give 4 and 0. Position then moves by half the velocity.
    Enemy& e = Put(11, c.x, c.y, 9, 9, 33);
    Step();
    EXPECT_EQ(e.vx, c.wantVx);
    EXPECT_EQ(e.vy, c.wantVy);
    EXPECT_EQ(e.x, c.x + c.wantVx * 0.5);
    EXPECT_EQ(e.y, c.y + c.wantVy * 0.5);
    EXPECT_EQ(e.angle, 33);  // the image does not turn
  }
}

TEST_F(MovementTest, HomingComesToRestOnThePlayerPoint) {
  // 1.5 pixels a frame along both axes lands exactly on the point after five frames.
  gPlayerX = 190;
  gPlayerY = 210;
  // Five frames at 1.5 pixels per axis cover the 7.5-pixel gap. On the point the velocity becomes
  // 0, so the remaining 35 frames keep it there.
  Enemy& e = Put(11, 197.5, 202.5);
  Step(40);
  EXPECT_EQ(e.x, 190);
  EXPECT_EQ(e.y, 210);
  EXPECT_EQ(e.vx, 0);
  EXPECT_EQ(e.vy, 0);
}

struct DriftCase {
  int first, second;
  double wantSpeed;
};

TEST_F(MovementTest, DriftDrawsItsSpeedOnceInTheFirstFrame) {
  const DriftCase cases[] = {{1, 100, -0.99}, {100, 1, 0.99}, {50, 50, 0}, {37, 12, 0.25}};
  for (int kind : {13, 14}) {
    for (const DriftCase& c : cases) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " draws " << c.first << ", " << c.second);
      Enemy& e = Put(kind, 200, 200, 2, 3, 0, 0);
      // With param1 0 the first frame draws the fire roll and then two values from 1 to 100. The
      // speed is (first - second) / 100, for example (37 - 12) / 100 = 0.25. It goes into vx for
      // kind 13 or vy for kind 14 and is applied in the same frame, with param1 set to 1.
      ASSERT_TRUE(PrimeRandom({kRollMisses, RawFor(1, 100, c.first), RawFor(1, 100, c.second)}));
      std::uint32_t before = GetRandomState();
      kMoves[kind](0);
      EXPECT_EQ(DrawsBetween(before, GetRandomState()), 3);
      EXPECT_EQ(e.param1, 1);
      const double vx = kind == 13 ? c.wantSpeed : 2;
      const double vy = kind == 14 ? c.wantSpeed : 3;
      EXPECT_EQ(e.vx, vx);
      EXPECT_EQ(e.vy, vy);
      EXPECT_EQ(e.x, 200 + vx);
      EXPECT_EQ(e.y, 200 + vy);

      // Later frames draw only the fire roll and keep the speed.
      before = GetRandomState();
      kMoves[kind](0);
      EXPECT_EQ(DrawsBetween(before, GetRandomState()), 1);
      EXPECT_EQ(e.x, 200 + vx + vx);
      EXPECT_EQ(e.y, 200 + vy + vy);
    }
  }
}

TEST_F(MovementTest, DriftWithAStateFromTheTimetableKeepsItsSpeeds) {
  for (int kind : {13, 14}) {
    SCOPED_TRACE(kind);
    Enemy& e = Put(kind, 200, 200, 2, -3, 0, 2);
    // Any nonzero param1, here 2, skips the speed draw, leaving only the fire roll. The speeds 2
    // and -3 then move it to 202, 197.
    std::uint32_t before = GetRandomState();
    kMoves[kind](0);
    EXPECT_EQ(DrawsBetween(before, GetRandomState()), 1);
    EXPECT_EQ(e.x, 202);
    EXPECT_EQ(e.y, 197);
    EXPECT_EQ(e.param1, 2);
  }
}

}  // namespace
