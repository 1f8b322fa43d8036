#include <cstring>

#include "support.h"

namespace {

using Effects = GameTest;

TEST_F(Effects, SparkJitterXBeforeY) {
  gShots[7] = {200, 300, 1, 1};
  struct Case {
    int jx, jy;
  };
  for (Case c : {Case{-5, 5}, Case{5, -5}, Case{0, 3}}) {
    gHitSparks[0].active = 0;
    ASSERT_TRUE(PrimeRandom({RawFor(-5, 5, c.jx), RawFor(-5, 5, c.jy)}));
    SpawnHitSpark(7);
    EXPECT_EQ(gHitSparks[0].x, 200 + c.jx);
    EXPECT_EQ(gHitSparks[0].y, 300 + c.jy);
    EXPECT_EQ(gHitSparks[0].active, 1);
    EXPECT_EQ(gHitSparks[0].frame, 0);
    EXPECT_EQ(gHitSparks[0].counter, 0);
  }
}

TEST_F(Effects, SpawnTakesTheFirstFreeSlotAndResetsIt) {
  gHitSparks[0].active = 1;
  gHitSparks[1] = {1, 1, 3, 4, 0};
  gShots[0] = {100, 100, 1, 1};
  SpawnHitSpark(0);
  EXPECT_EQ(gHitSparks[1].active, 1);
  EXPECT_EQ(gHitSparks[1].counter, 0);
  EXPECT_EQ(gHitSparks[1].frame, 0);
  EXPECT_EQ(gHitSparks[2].active, 0);
}

TEST_F(Effects, FullTablesDrawNoRandomValue) {
  for (Effect& e : gHitSparks) e = {1, 2, 0, 0, 1};
  for (Effect& e : gExplosions) e = {1, 2, 0, 0, 1};
  gShots[0] = {100, 100, 1, 1};
  gEnemies[0] = Enemy{};
  gEnemies[0].x = 100;
  gEnemies[0].active = 1;
  const std::uint32_t start = GetRandomState();
  SpawnHitSpark(0);
  SpawnExplosion(0);
  EXPECT_EQ(GetRandomState(), start);
  for (const Effect& e : gHitSparks) EXPECT_EQ(e.x, 1);
  for (const Effect& e : gExplosions) EXPECT_EQ(e.x, 1);
}

TEST_F(Effects, ExplosionPlacementBySize) {
  struct Case {
    int size;
    int jx, jy;
    double x, y;
  };
  // Half the size, truncated toward zero, and half the 96-pixel cell up and left of the centre.
  const Case cases[] = {
      {32, 0, 0, 136.7, 36.2},
      {33, 0, 0, 136.7, 36.2},
      {-3, 0, 0, 153.7, 53.2},
      {0, -5, 4, 147.7, 56.2},
      {64, 5, -5, 125.7, 15.2},
  };
  for (const Case& c : cases) {
    std::memset(gExplosions, 0, sizeof gExplosions);
    gEnemies[3] = Enemy{};
    gEnemies[3].x = 200.7;
    gEnemies[3].y = 100.2;
    gEnemies[3].size = c.size;
    gEnemies[3].active = 1;
    ASSERT_TRUE(PrimeRandom({RawFor(-5, 5, c.jx), RawFor(-5, 5, c.jy)}));
    SpawnExplosion(3);
    SCOPED_TRACE(c.size);
    EXPECT_NEAR(gExplosions[0].x, c.x, 1e-9);
    EXPECT_NEAR(gExplosions[0].y, c.y, 1e-9);
    EXPECT_EQ(gExplosions[0].active, 1);
  }
}

// The cell drawn in each frame after the start (the record's frame after the step), and the
// frame in which the flag drops.
TEST_F(Effects, SparkTimeline) {
  gHitSparks[4] = {10, 20, 0, 0, 1};
  const int cells[] = {0, 1, 2, 3, 4};
  for (int f = 0; f < 5; f++) {
    UpdateHitSparks();
    EXPECT_EQ(gHitSparks[4].frame, cells[f]) << "frame " << f + 1;
    EXPECT_EQ(gHitSparks[4].active, f < 4 ? 1 : 0) << "frame " << f + 1;
  }
  UpdateHitSparks();  // retired: untouched
  EXPECT_EQ(gHitSparks[4].frame, 4);
  EXPECT_EQ(gHitSparks[4].x, 10);
}

TEST_F(Effects, ExplosionTimeline) {
  gExplosions[0] = {10, 20, 0, 0, 1};
  gMapExplosions[0] = {3, 100, 32, 0, 0, 1};
  for (int f = 1; f <= 76; f++) {
    UpdateExplosions();
    UpdateMapExplosions();
    const int cell = f <= 75 ? (f - 1) / 5 : 15;
    ASSERT_EQ(gExplosions[0].frame, cell) << "frame " << f;
    ASSERT_EQ(gExplosions[0].active, f < 76 ? 1 : 0) << "frame " << f;
    ASSERT_EQ(gMapExplosions[0].frame, cell) << "frame " << f;
    ASSERT_EQ(gMapExplosions[0].active, f < 76 ? 1 : 0) << "frame " << f;
    // Map explosions scroll with the map, also in the frame that retires them.
    ASSERT_EQ(gMapExplosions[0].y, 100 + f);
  }
  UpdateMapExplosions();
  EXPECT_EQ(gMapExplosions[0].y, 176);
  EXPECT_EQ(gExplosions[0].x, 10);  // explosions stay put
}

TEST_F(Effects, LargeMapExplosionStillRunsItsCourse) {
  gMapExplosions[2] = {3, 100, 65, 0, 0, 1};
  for (int f = 1; f <= 76; f++) UpdateMapExplosions();
  EXPECT_EQ(gMapExplosions[2].active, 0);
  EXPECT_EQ(gMapExplosions[2].y, 176);
}

}  // namespace
