/*
 * Drives the hit spark, explosion and map explosion tables through their spawn and per-frame
 * update calls. A spark spawns at a shot and an explosion at an enemy, each in the first inactive
 * slot, with two jitter values drawn from the shared generator, which PrimeRandom fixes for each
 * case. Each update draws the current cell of every live effect and then advances it. Draws are
 * read back from the kit's call log, and one test reads back-buffer pixels instead.
 */
#include <cstring>

#include "support.h"

namespace {

using Effects = GameTest;

TEST_F(Effects, SparkJitterXBeforeY) {
  gShots[7] = {200, 300, 1, 1};
  struct Case {
    int jx, jy;
  };
  // Opposite signs in the first two cases would show at once if the y jitter were drawn before the
  // x jitter.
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
  // Slot 1 is free but holds stale values, which the spawn must zero; slot 2 past it stays
  // untouched.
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
  // An unchanged generator state proves that full tables make no draw at all, not merely that they
  // place nothing.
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
  // For size 32: 200.7 - 16 - 48 = 136.7 and 100.2 - 16 - 48 = 36.2; size -3 halves to -1, giving
  // 200.7 + 1 - 48 = 153.7, and the jitter then adds straight on.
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

// Cell sheets with handles that tell the cells apart in the call log.
void NumberCells() {
  // Five spark cells and sixteen explosion cells, so handles 100 to 104 and 200 to 215 name each
  // one.
  for (int i = 0; i < 5; i++) gHitSparkImages[i] = 100 + i;
  for (int i = 0; i < 16; i++) gExplosionImages[i] = 200 + i;
}

TEST_F(Effects, SparkTimeline) {
  NumberCells();
  gHitSparks[4] = {10.9, -3.7, 0, 0, 1};
  // Frame f draws cell f-1; the fifth frame draws the last cell and retires the spark, so a sixth
  // pass draws nothing.
  for (int f = 1; f <= 5; f++) {
    KitTestClearCalls();
    UpdateHitSparks();
    const auto drawn = CallsOf(KitOp::DrawImage);
    ASSERT_EQ(drawn.size(), 1u) << "frame " << f;
    EXPECT_EQ(drawn[0].handle, 100 + f - 1) << "frame " << f;
    EXPECT_EQ(drawn[0].x, 10);
    EXPECT_EQ(drawn[0].y, -3);  // toward zero
    EXPECT_EQ(drawn[0].type, 1);
    EXPECT_EQ(gHitSparks[4].active, f < 5 ? 1 : 0) << "frame " << f;
  }
  KitTestClearCalls();
  UpdateHitSparks();
  EXPECT_TRUE(CallsOf(KitOp::DrawImage).empty());
}

TEST_F(Effects, ExplosionTimeline) {
  NumberCells();
  gExplosions[0] = {10.5, 20.5, 0, 0, 1};
  gMapExplosions[0] = {3, 100, 32, 0, 0, 1};
  for (int f = 1; f <= 76; f++) {
    KitTestClearCalls();
    UpdateExplosions();
    UpdateMapExplosions();
    // Each of cells 0 to 14 lasts five frames (frame 12 shows cell 2); frame 76 shows cell 15 once
    // and retires both effects.
    const int cell = f <= 75 ? (f - 1) / 5 : 15;
    const auto drawn = CallsOf(KitOp::DrawImage);
    ASSERT_EQ(drawn.size(), 2u) << "frame " << f;
    ASSERT_EQ(drawn[0].handle, 200 + cell) << "frame " << f;
    ASSERT_EQ(drawn[0].x, 10);
    ASSERT_EQ(drawn[0].y, 20);
    ASSERT_EQ(drawn[1].handle, 200 + cell) << "frame " << f;
    // Map explosions scroll with the map, also in the frame that retires them.
    ASSERT_EQ(drawn[1].y, 100 + f - 1 - 32) << "frame " << f;
    ASSERT_EQ(gExplosions[0].active, f < 76 ? 1 : 0) << "frame " << f;
    ASSERT_EQ(gMapExplosions[0].active, f < 76 ? 1 : 0) << "frame " << f;
  }
  // Drawn before each one-pixel step, the map explosion goes from 100 to 176 over the 76 frames.
  EXPECT_EQ(gMapExplosions[0].y, 176);
  KitTestClearCalls();
  UpdateExplosions();
  UpdateMapExplosions();
  EXPECT_TRUE(CallsOf(KitOp::DrawImage).empty());
}

TEST_F(Effects, MapExplosionPlacementFollowsThePlayer) {
  struct Case {
    int size, playerX;
    bool drawn;
    int x, y;
  };
  // Column 0, y 100. Up to 32 the cell is centred on the tile; above 32, 88 is added after
  // truncating the shifted column edge; above 64 nothing shows.
  const Case cases[] = {
      {32, 80, true, 35, 68},  {32, 174, true, 1, 68},  {0, 80, true, 35, 68},
      {-7, 174, true, 1, 68},  {33, 80, true, 60, 100}, {33, 174, true, 26, 100},
      {64, 80, true, 60, 100}, {64, 174, true, 26, 100}, {65, 80, false, 0, 0},
      {65, 174, false, 0, 0},
  };
  // Sizes up to 32, zero and negative included, draw at y - 32 = 68; sizes 33 to 64 draw at y
  // itself; at 65 nothing shows, yet y still steps to 101 in every case.
  for (const Case& c : cases) {
    std::memset(gMapExplosions, 0, sizeof gMapExplosions);
    gMapExplosions[9] = {0, 100, c.size, 0, 0, 1};
    gPlayerX = c.playerX;
    KitTestClearCalls();
    UpdateMapExplosions();
    SCOPED_TRACE(testing::Message() << "size " << c.size << " player " << c.playerX);
    const auto drawn = CallsOf(KitOp::DrawImage);
    ASSERT_EQ(drawn.size(), c.drawn ? 1u : 0u);
    if (c.drawn) {
      EXPECT_EQ(drawn[0].x, c.x);
      EXPECT_EQ(drawn[0].y, c.y);
    }
    EXPECT_EQ(gMapExplosions[9].y, 101);
  }
}

TEST_F(Effects, MapExplosionXInAFurtherColumn) {
  // Column 7 at player x 300: 224 - 108.46 = 115.54.
  gPlayerX = 300;
  gMapExplosions[0] = {7, 50.0, 20, 0, 0, 1};
  gMapExplosions[1] = {7, 50.0, 50, 0, 0, 1};
  UpdateMapExplosions();
  const auto drawn = CallsOf(KitOp::DrawImage);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].x, 179);  // 115.54 - 32 + 96
  EXPECT_EQ(drawn[1].x, 203);  // 115 + 88
}

TEST_F(Effects, SparkCellReachesTheBackBuffer) {
  // An 8 by 8 cell drawn at (300, 200) covers 300 to 307 on each axis, so (308, 200) stays blank;
  // only the low 24 bits are compared.
  gHitSparkImages[0] = KitTestMakeImage(8, 8, 0xFFFF8000u);
  gHitSparks[0] = {300, 200, 0, 0, 1};
  UpdateHitSparks();
  EXPECT_EQ(KitTestPixel(300, 200) & 0xFFFFFFu, 0xFF8000u);
  EXPECT_EQ(KitTestPixel(307, 207) & 0xFFFFFFu, 0xFF8000u);
  EXPECT_EQ(KitTestPixel(308, 200) & 0xFFFFFFu, 0u);
}

TEST_F(Effects, LargeMapExplosionStillRunsItsCourse) {
  // Never drawn at size 65, it still runs all 76 frames and moves down one pixel in each.
  gMapExplosions[2] = {3, 100, 65, 0, 0, 1};
  for (int f = 1; f <= 76; f++) UpdateMapExplosions();
  EXPECT_EQ(gMapExplosions[2].active, 0);
  EXPECT_EQ(gMapExplosions[2].y, 176);
}

}  // namespace
