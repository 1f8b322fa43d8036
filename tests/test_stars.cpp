// The background stars.
#include "support.h"

class Stars : public GameTest {};

TEST_F(Stars, TheFirstStageAfterStartTakesTheFirstRandomValues) {
  InitStars();
  struct Expected {
    int x, y, kind, speed;
  } first[] = {{1, 151, 1, 3}, {241, 88, 3, 6}, {199, 49, 3, 4}};
  for (int i = 0; i < 3; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(gStars[i].x, first[i].x);
    EXPECT_EQ(gStars[i].y, first[i].y);
    EXPECT_EQ(gStars[i].kind, first[i].kind);
    EXPECT_EQ(gStars[i].speed, first[i].speed);
  }
  // Five draws per star, the fifth unused: 500 values in all.
  const std::uint32_t after = GetRandomState();
  // Replaying 5 × kStarCount draws from a fresh reset must reach the same generator state, so
  // InitStars began from the reset state and drew exactly five values per star.
  ResetGameState();
  for (int i = 0; i < 5 * kStarCount; i++) NextRandom();
  EXPECT_EQ(GetRandomState(), after);
}

TEST_F(Stars, ScatteredWithinTheirRanges) {
  // Twenty scatters in a row are each checked against x 0..448, y 0..450, kind 1..3 and speed
  // 1..6.
  for (int stage = 0; stage < 20; stage++) {
    InitStars();
    for (const Star& s : gStars) {
      ASSERT_TRUE(s.x >= 0 && s.x <= 448) << s.x;
      ASSERT_TRUE(s.y >= 0 && s.y <= 450) << s.y;
      ASSERT_TRUE(s.kind >= 1 && s.kind <= 3) << s.kind;
      ASSERT_TRUE(s.speed >= 1 && s.speed <= 6) << s.speed;
    }
  }
}

TEST_F(Stars, EachStarIsDrawnWhereItStoodThenFallsAndWrapsToTheTop) {
  const int images[3] = {KitTestMakeImage(2, 2, 0xFFFFFFFFu), KitTestMakeImage(3, 3, 0xFFFFFF00u),
                         KitTestMakeImage(4, 4, 0xFF00FFFFu)};
  gStarImage1 = images[0];
  gStarImage2 = images[1];
  gStarImage3 = images[2];
  // yAfter is y plus speed, or 0 once that sum reaches 450: 443 + 6 = 449 stays, 449 + 1 = 450
  // wraps, and 448 + 6 = 454 gives 0.
  struct Case {
    int y, speed, kind, yAfter;
  } cases[] = {
      {448, 6, 1, 0},    // not 4: the overshoot is dropped
      {449, 1, 2, 0},    //
      {450, 1, 3, 0},    // scattered to the bottom edge
      {443, 6, 1, 449},  //
      {0, 1, 2, 1},      //
      {100, 5, 3, 105},
  };
  const int n = static_cast<int>(std::size(cases));
  // Every star gets a baseline first, so the stars past the cases are drawn too and the draw count
  // can equal kStarCount.
  for (int i = 0; i < kStarCount; i++) gStars[i] = Star{i, 0, 1, 1};
  for (int i = 0; i < n; i++) gStars[i] = Star{40 + i, cases[i].y, cases[i].speed, cases[i].kind};
  KitTestClearCalls();
  UpdateStars();
  const std::vector<KitCall> draws = CallsOf(KitOp::DrawImage);
  ASSERT_EQ(draws.size(), static_cast<size_t>(kStarCount));
  for (int i = 0; i < n; i++) {
    SCOPED_TRACE(testing::Message() << "y " << cases[i].y << " speed " << cases[i].speed);
    EXPECT_EQ(draws[i].x, 40 + i);
    // The star is drawn at its old y, before its speed is added.
    EXPECT_EQ(draws[i].y, cases[i].y);
    // Kind 1, 2 or 3 picks gStarImage1, 2 or 3.
    EXPECT_EQ(draws[i].handle, images[cases[i].kind - 1]);
    EXPECT_EQ(gStars[i].y, cases[i].yAfter);
    EXPECT_EQ(gStars[i].x, 40 + i);
    EXPECT_EQ(gStars[i].speed, cases[i].speed);
    EXPECT_EQ(gStars[i].kind, cases[i].kind);
  }
}

TEST_F(Stars, AStarWhoseImageFailedToLoadStillMoves) {
  InitStars();
  gStarImage1 = -1;
  gStarImage2 = gStarImage3 = KitTestMakeImage(2, 2, 0xFFFFFFFFu);
  // From a fresh start star 0 stands at y 151 with speed 3, so 154 is expected, with no wrap.
  const int y0 = gStars[0].y;  // star 0 is of kind 1
  UpdateStars();
  EXPECT_EQ(gStars[0].y, y0 + gStars[0].speed);
  int others = 0, drawn = 0;
  for (const Star& s : gStars) others += s.kind != 1;
  // Kinds 2 and 3 share one handle, so its draw count must equal the number of stars not of kind
  // 1.
  for (const KitCall& c : CallsOf(KitOp::DrawImage)) drawn += c.handle == gStarImage2;
  EXPECT_EQ(drawn, others);
}
