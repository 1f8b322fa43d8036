#include <set>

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
  ASSERT_TRUE(PrimeRandom({RawFor(1, 100, 1), RawFor(1, 100, 100)}));
  EXPECT_EQ(RandomRange(1, 100), 1);
  EXPECT_EQ(RandomRange(1, 100), 100);
}
