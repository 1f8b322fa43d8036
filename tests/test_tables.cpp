/*
 * Tests the shared random generator and the fixed-size object tables. A reset gives a fixed
 * opening sequence, and PrimeRandom arranges which raw value the next draws give. That lets the
 * tests feed every raw value from 0 to 32767 through RandomRange. They check that each result
 * falls in range, spreads evenly, and equals lo + r * (hi - lo + 1) / 32768. The table tests check
 * that each free-slot search returns the lowest index whose flag is zero, or -1. They also check
 * that ClearEnemies zeroes every enemy.
 */
#include <functional>
#include <vector>

#include "support.h"

TEST(Random, FirstValuesOfTheRun) {
  ResetGameState();
  // Seeded with 1 and one value discarded: the game's first value is 130.
  const int expected[] = {130, 10982, 1090, 11656, 7117, 17595, 6415, 22948, 31126, 9004, 14558, 3571, 22879, 18492, 1360};
  for (int e : expected) EXPECT_EQ(NextRandom(), e);
}

TEST(Random, PrimeRandomReachesTwoValues) {
  ASSERT_TRUE(PrimeRandom({{1, 1}, {32767, 32767}}));
  EXPECT_EQ(NextRandom(), 1);
  EXPECT_EQ(NextRandom(), 32767);
  // RawFor gives the raw value that RandomRange(1, 100) turns into the named result, so the two
  // draws hit both ends of the range.
  ASSERT_TRUE(PrimeRandom({RawFor(1, 100, 1), RawFor(1, 100, 100)}));
  EXPECT_EQ(RandomRange(1, 100), 1);
  EXPECT_EQ(RandomRange(1, 100), 100);
}

// Every raw value the generator can give, through RandomRange: how often each result comes.
std::vector<int> HistogramOver(int lo, int hi) {
  // One counter per value in [lo, hi]: 800 counters for 1..800.
  std::vector<int> counts(static_cast<size_t>(hi - lo + 1), 0);
  for (int r = 0; r < 32768; r++) {
    // One draw of the generator gives r as its next value.
    EXPECT_TRUE(PrimeRandom({{r, r}}));
    int v = RandomRange(lo, hi);
    // An out-of-range result is reported and skipped, so it never indexes past counts.
    if (v < lo || v > hi) {
      ADD_FAILURE() << "RandomRange(" << lo << ", " << hi << ") gave " << v << " for raw " << r;
      continue;
    }
    counts[static_cast<size_t>(v - lo)]++;
  }
  return counts;
}

TEST(Random, RangeEdges) {
  // r = 0..40 of 32768 map to 1 in (1, 800): 41 * 800 / 32768 crosses 1 just after 40.
  auto wide = HistogramOver(1, 800);
  // 32768 / 800 = 40.96, so every value is reached by 40 or 41 raw values.
  EXPECT_EQ(wide[0], 41);
  for (size_t i = 0; i < wide.size(); i++) EXPECT_TRUE(wide[i] == 40 || wide[i] == 41) << "value " << i + 1;

  // Eleven values share 32768 raw values: 2978 each, with ten of them getting one more.
  auto around = HistogramOver(-5, 5);
  for (size_t i = 0; i < around.size(); i++)
    EXPECT_TRUE(around[i] == 32768 / 11 || around[i] == 32768 / 11 + 1) << "value " << int(i) - 5;

  // For a one-value range r * 1 / 32768 is 0 for every r up to 32767, so lo comes back.
  for (int lo : {-7, 0, 1, 448})
    for (int r : {0, 1, 16384, 32767}) {
      ASSERT_TRUE(PrimeRandom({{r, r}}));
      EXPECT_EQ(RandomRange(lo, lo), lo) << "raw " << r;
    }
}

TEST(Random, RangeMatchesIntegerFormula) {
  // The floating-point form equals lo + r * (hi - lo + 1) / 32768 for every range the game uses.
  const std::pair<int, int> ranges[] = {{0, 448}, {0, 450}, {1, 3}, {1, 6}, {0, 99}, {-5, 5}, {1, 800}};
  for (auto [lo, hi] : ranges)
    for (int r = 0; r < 32768; r += 97) {
      ASSERT_TRUE(PrimeRandom({{r, r}}));
      // Integer division truncates: for 0..448 and r = 16384, 16384 * 449 / 32768 = 224.5 gives
      // 224.
      EXPECT_EQ(RandomRange(lo, hi), lo + r * (hi - lo + 1) / 32768) << lo << ".." << hi << " raw " << r;
    }
}

TEST(Tables, FreeSlotIsTheLowestFreed) {
  ResetGameState();
  struct Case {
    const char* name;
    int (*find)();
    std::function<void(int, int)> setFlag;
    int capacity;
  };
  // Each entry pairs a table's search with a setter for the flag it tests, which is state for map
  // enemies.
  const Case cases[] = {
      {"enemies", FindFreeEnemy, [](int i, int v) { gEnemies[i].active = v; }, kMaxEnemies},
      {"map enemies", FindFreeMapEnemy, [](int i, int v) { gMapEnemies[i].state = v; }, kMaxMapEnemies},
      {"hit sparks", FindFreeHitSpark, [](int i, int v) { gHitSparks[i].active = v; }, kMaxHitSparks},
      {"explosions", FindFreeExplosion, [](int i, int v) { gExplosions[i].active = v; }, kMaxExplosions},
      {"map explosions", FindFreeMapExplosion, [](int i, int v) { gMapExplosions[i].active = v; },
       kMaxMapExplosions},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.find(), 0);
    for (int i = 0; i < 3; i++) c.setFlag(i, 1);
    EXPECT_EQ(c.find(), 3);
    c.setFlag(1, 0);
    EXPECT_EQ(c.find(), 1);
    // Searching does not mark the slot taken, so a second search finds the same one.
    EXPECT_EQ(c.find(), 1) << "a search takes nothing";
    // Any non-zero flag holds the slot (a map enemy's wreck is state 2).
    c.setFlag(1, 2);
    EXPECT_EQ(c.find(), 3);
    for (int i = 0; i < c.capacity; i++) c.setFlag(i, 1);
    // With every slot flagged the search reports -1.
    EXPECT_EQ(c.find(), -1);
    c.setFlag(c.capacity - 1, 0);
    EXPECT_EQ(c.find(), c.capacity - 1);
    // The table is left empty again.
    for (int i = 0; i < c.capacity; i++) c.setFlag(i, 0);
  }
}

TEST(Tables, ClearEnemiesZeroesWhatASpawnLeaves) {
  ResetGameState();
  for (Enemy& e : gEnemies) {
    e.kind = 3;
    e.x = 12.5;
    e.scale = 0.5f;
    e.blinkFlag = 1;
    e.animFlag = 1;
    e.orbitAngle = 270;
    e.orbitRadius = 150;
    e.fireTimer = 9;
    e.active = 1;
  }
  // Every field a spawn sets, active included, must come back as zero, so slot 0 is free
  // afterwards.
  ClearEnemies();
  for (const Enemy& e : gEnemies) {
    ASSERT_EQ(e.kind, 0);
    ASSERT_EQ(e.x, 0.0);
    ASSERT_EQ(e.scale, 0.0f);
    ASSERT_EQ(e.blinkFlag, 0);
    ASSERT_EQ(e.animFlag, 0);
    ASSERT_EQ(e.orbitAngle, 0);
    ASSERT_EQ(e.orbitRadius, 0);
    ASSERT_EQ(e.fireTimer, 0);
    ASSERT_EQ(e.active, 0);
  }
  EXPECT_EQ(FindFreeEnemy(), 0);
}
