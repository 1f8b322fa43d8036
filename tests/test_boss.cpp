/*
 * Tests for the boss (kind 50) and its satellites (kind 51). A boss descends one pixel a frame and
 * publishes its position, truncated, in gBossX and gBossY. On the frame it lands on y 200 it lays
 * two rings of twelve satellites in the first free slots: radius 150 first, then radius 100.
 * Satellites circle the published point one degree a frame. Whether they move in the deploy frame
 * depends on whether UpdateEnemies reaches their slots after the boss's.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include "support.h"

namespace {

class BossTest : public GameTest {
 protected:
  // Frame 1 lets ScheduleBoss stamp a row whose time differs from the 0 of blank timetable rows.
  void SetUp() override {
    GameTest::SetUp();
    gFrameCount = 1;
    gStageNumber = 1;
    gBossX = 175;
    gBossY = 0;
  }
  // A boss as the timetable brings it.
  static void ScheduleBoss(double x, double y) {
    StoryRow& r = gStory[0];
    r = StoryRow{};
    r.time = gFrameCount;
    r.kind = 50;
    r.hp = 50;
    r.x = x;
    r.y = y;
    r.imageKind = 100;
    r.size = 64;
    r.lifetime = 5000;
  }
  // Writes a boss straight into a slot, bypassing the timetable, so gSpawnCount counts only
  // satellites; the whole Enemy is reset first so no earlier state leaks in.
  static Enemy& PutBoss(int slot, double x, double y) {
    Enemy& e = gEnemies[slot];
    e = Enemy{};
    e.kind = 50;
    e.x = x;
    e.y = y;
    e.lifetime = 5000;
    e.active = 1;
    return e;
  }
};

int LiveOfKind(int kind) {
  int n = 0;
  for (const Enemy& e : gEnemies) n += e.active != 0 && e.kind == kind;
  return n;
}

// From y 199 the step lands on 200. The satellites are laid around y 200, e.g. slot 4 at 90
// degrees sits at 200 + 150 = 350, and then the boss takes one more pixel to 201.
TEST_F(BossTest, ABossReachingTwoHundredDeploysTwoRingsOfTwelve) {
  Enemy& boss = PutBoss(0, 175, 199);
  gEnemies[1].blinkFlag = 1;  // left over from an earlier enemy of that slot
  gEnemies[1].animFlag = 1;
  gHudScale[3] = 1.0;
  UpdateBoss(0);
  EXPECT_EQ(LiveOfKind(51), 24);
  EXPECT_EQ(gSpawnCount, 24);
  EXPECT_EQ(gHudScale[3], 2.0);
  EXPECT_EQ(boss.y, 201);  // the ring frame counts two pixels
  EXPECT_EQ(gBossX, 175);
  EXPECT_EQ(gBossY, 201);

  struct Where {
    int slot, radius, angle;
    double x, y;
  } const where[] = {
      {1, 150, 0, 325, 200}, {4, 150, 90, 175, 350}, {7, 150, 180, 25, 200},
      {12, 150, 330, 175 + 150 * std::cos(330 * kPi / 180), 200 + 150 * std::sin(330 * kPi / 180)},
      {13, 100, 0, 275, 200}, {16, 100, 90, 175, 300},
  };
  for (const Where& w : where) {
    SCOPED_TRACE(w.slot);
    const Enemy& s = gEnemies[w.slot];
    EXPECT_EQ(s.kind, 51);
    EXPECT_EQ(s.orbitRadius, w.radius);
    EXPECT_EQ(s.orbitAngle, w.angle);
    EXPECT_NEAR(s.x, w.x, 1e-6);
    EXPECT_NEAR(s.y, w.y, 1e-6);
  }
  const Enemy& s = gEnemies[1];
  EXPECT_EQ(s.hp, 2);
  EXPECT_EQ(s.imageKind, 1);
  EXPECT_EQ(s.size, 32);
  EXPECT_EQ(s.lifetime, 1000);
  EXPECT_EQ(s.scale, 0.0f);
  EXPECT_EQ(s.fireTimer, 0);
  EXPECT_EQ(s.vx, 0);
  EXPECT_EQ(s.angle, 0);
  // Deploying writes the fields checked above but leaves these two flags as the earlier enemy left
  // them.
  EXPECT_EQ(s.blinkFlag, 1);
  EXPECT_EQ(s.animFlag, 1);
}

// The rings are laid around the boss's own position, fraction and all; only what it publishes
// for the satellites to circle is truncated.
TEST_F(BossTest, RingsAreLaidAroundTheUntruncatedBoss) {
  PutBoss(0, 175.75, 199);
  UpdateBoss(0);
  EXPECT_EQ(gBossX, 175);
  EXPECT_NEAR(gEnemies[1].x, 325.75, 1e-9);  // first ring, angle 0
  EXPECT_NEAR(gEnemies[13].x, 275.75, 1e-9);  // second ring, angle 0
}

TEST_F(BossTest, SatellitesAboveTheBossMoveInTheSameFrameThoseBelowFromTheNext) {
  // Boss in slot 0 from the timetable: its satellites take slots 1 to 24 and move at once.
  ScheduleBoss(175, 199);
  UpdateEnemies();
  EXPECT_EQ(gSpawnCount, 25);
  EXPECT_EQ(gBossY, 201);
  // Slots 1 to 24 come after slot 0 in the same pass, so each has already taken its first orbit
  // step: placed from angle 0 at 175 + 150 = 325 around gBossY 201, then advanced to 1.
  EXPECT_EQ(gEnemies[1].orbitAngle, 1);
  EXPECT_NEAR(gEnemies[1].x, 325, 1e-6);
  EXPECT_NEAR(gEnemies[1].y, 201, 1e-6);

  // Boss in slot 30 with the slots below free: its satellites wait a frame.
  ResetGameState();
  gFrameCount = 1;  // empty timetable rows have time 0
  gBossX = 175;
  PutBoss(30, 175, 199);
  UpdateEnemies();
  // Slot 0 was passed before the boss in slot 30 filled it, so it keeps its laid position, y 200,
  // until the next pass.
  EXPECT_EQ(gEnemies[0].orbitAngle, 0);
  EXPECT_NEAR(gEnemies[0].y, 200, 1e-6);
  UpdateEnemies();
  EXPECT_EQ(gEnemies[0].orbitAngle, 1);
  EXPECT_NEAR(gEnemies[0].x, 325, 1e-6);
  EXPECT_NEAR(gEnemies[0].y, 201, 1e-6);
}

struct DescentCase {
  double x, y;
  double wantY;
  int wantBossX, wantBossY;
};

TEST_F(BossTest, OnlyADescentLandingOnTwoHundredDeploys) {
  // The boss steps one pixel while y is below 256 and deploys only when the step lands exactly on
  // 200. So 199.5 goes to 200.5 and 200 goes to 201, and neither deploys. Published values
  // truncate toward zero, so -20.7 + 1 = -19.7 publishes -19.
  const DescentCase cases[] = {
      {175, 200, 201, 175, 201},      {175, 199.5, 200.5, 175, 200}, {175, 300, 300, 175, 300},
      {175, 255.5, 256.5, 175, 256},  {175, 256, 256, 175, 256},    {300.7, 300, 300, 300, 300},
      {-10.5, 300, 300, -10, 300},    {175, -20.7, -19.7, 175, -19},
      // Timetable nonsense far beyond any int publishes the most negative one.
      {1e300, 300, 300, std::numeric_limits<int>::min(), 300},
  };
  for (const DescentCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "boss at " << c.x << ", " << c.y);
    ClearEnemies();
    gSpawnCount = 0;
    Enemy& boss = PutBoss(0, c.x, c.y);
    UpdateBoss(0);
    EXPECT_EQ(boss.y, c.wantY);
    EXPECT_EQ(boss.x, c.x);
    EXPECT_EQ(gBossX, c.wantBossX);
    EXPECT_EQ(gBossY, c.wantBossY);
    EXPECT_EQ(gSpawnCount, 0);
  }
}

TEST_F(BossTest, ABossFromTheTopDeploysInItsTwoHundredthFrameAndStopsAt256) {
  Enemy& boss = PutBoss(0, 175, 0);
  int deployedIn = 0;
  int stoppedIn = 0;
  // Frame n takes y from 0 to n, so frame 200 lands on 200 and deploys with the extra pixel to
  // 201. From there y is frame + 1 and reaches 256 in frame 255, after which it holds.
  for (int frame = 1; frame <= 300; frame++) {
    const int before = gSpawnCount;
    const double y = boss.y;
    UpdateBoss(0);
    if (gSpawnCount != before) deployedIn = frame;
    if (stoppedIn == 0 && boss.y >= 256) stoppedIn = frame;
    if (y >= 256) {
      EXPECT_EQ(boss.y, y);
    }
  }
  EXPECT_EQ(deployedIn, 200);
  EXPECT_EQ(stoppedIn, 255);
  EXPECT_EQ(boss.y, 256);
  EXPECT_EQ(gSpawnCount, 24);
}

TEST_F(BossTest, SatellitesOverTheRightEdgeLeaveInTheDeployFrame) {
  ScheduleBoss(400, 199);
  UpdateEnemies();
  EXPECT_EQ(gSpawnCount, 25);
  // With gBossX at 400, the satellites at x 550, 529.9 (30 and 330 degrees) and 500 leave, while
  // those at 475 and 486.6 stay.
  EXPECT_EQ(LiveOfKind(51), 20);
  // Gone: the first ring at 0, 30 and 330 degrees and the second ring at 0 (slots 1, 2, 12, 13).
  for (int slot : {1, 2, 12, 13}) EXPECT_EQ(gEnemies[slot].active, 0) << slot;
  for (int slot : {3, 11, 14, 24}) EXPECT_EQ(gEnemies[slot].active, 1) << slot;
}

TEST_F(BossTest, WithFiveFreeSlotsOnlyTheFirstRingBegins) {
  // Only five slots stay free, at the end of the table, so the first five of the first ring fill
  // them in angle order and nothing more is spawned; the boss still takes its two pixels.
  PutBoss(0, 175, 199);
  for (int i = 1; i < kMaxEnemies - 5; i++) {
    gEnemies[i].active = 1;
    gEnemies[i].kind = 20;
  }
  UpdateBoss(0);
  EXPECT_EQ(gSpawnCount, 5);
  const int angles[] = {0, 30, 60, 90, 120};
  for (int k = 0; k < 5; k++) {
    const Enemy& s = gEnemies[kMaxEnemies - 5 + k];
    EXPECT_EQ(s.kind, 51);
    EXPECT_EQ(s.orbitRadius, 150);
    EXPECT_EQ(s.orbitAngle, angles[k]);
  }
  EXPECT_EQ(gBossY, 201);
}

struct OrbitCase {
  int radius, angle, bossX, bossY;
  int wantAngle;
};

TEST_F(BossTest, SatellitesCircleThePublishedPointClockwise) {
  const OrbitCase cases[] = {
      {150, 0, 175, 201, 1},   {150, 90, 175, 201, 91}, {100, 359, -10, 300, 0},
      {0, 200, 175, 0, 201},  // straight from the timetable: sits on the point
  };
  for (const OrbitCase& c : cases) {
    SCOPED_TRACE(c.angle);
    Enemy& s = gEnemies[5];
    s = Enemy{};
    s.kind = 51;
    s.active = 1;
    s.orbitRadius = c.radius;
    s.orbitAngle = c.angle;
    gBossX = c.bossX;
    gBossY = c.bossY;
    const std::uint32_t before = GetRandomState();
    // The step places the satellite from the angle it had, then advances it by one, with 359
    // wrapping to 0; radius 0 leaves it on the published point.
    UpdateBossSatellite(5);
    EXPECT_EQ(s.orbitAngle, c.wantAngle);
    EXPECT_EQ(s.x, std::cos(c.angle * kPi / 180) * c.radius + c.bossX);
    EXPECT_EQ(s.y, std::sin(c.angle * kPi / 180) * c.radius + c.bossY);
    EXPECT_EQ(GetRandomState(), before);  // no fire roll
    EXPECT_EQ(s.fireTimer, 0);
  }
}

TEST_F(BossTest, SatellitesFollowTheLastPublishedPositionAfterTheBossIsGone) {
  ScheduleBoss(200, 199);
  UpdateEnemies();
  gEnemies[0].active = 0;  // shot down
  // The pass then runs as a later frame than the one row 0 is stamped with.
  gFrameCount++;
  UpdateEnemies();
  const Enemy& s = gEnemies[13];  // second ring, started at 0 degrees
  // The first step came in the deploy frame, so this second one goes from angle 1 around gBossY
  // 201, which the gone boss left published.
  EXPECT_EQ(s.orbitAngle, 2);
  EXPECT_NEAR(s.x, 200 + 100 * std::cos(1 * kPi / 180), 1e-9);
  EXPECT_NEAR(s.y, 201 + 100 * std::sin(1 * kPi / 180), 1e-9);
}

}  // namespace
