// The power item: its fall, its drawing and the shots that bring it down.
#include <climits>
#include <cmath>
#include <cstring>

#include "support.h"

class Item : public GameTest {
 protected:
  // Places a live item (last field 1) at the given centre with the given hit points.
  void Place(double x, double y, int hp) {
    gPowerItem = PowerItem{200, hp, x, y, 30.0, 1};
  }
  void Shoot(int index, int x, int y) { gShots[index] = PlayerShot{x, y, 0, 1}; }
  // Counts only the sounds started with gHitSound's handle.
  int HitSounds() {
    int n = 0;
    for (const KitCall& c : CallsOf(KitOp::StartSound)) n += c.handle == gHitSound;
    return n;
  }
};

// The box is the centre ±16, both ends included. A centre of 200.5 gives 184.5..216.5, so 184
// misses and 216 hits; a y of 299.9 puts the bottom at 315.9, so 316 misses.
TEST_F(Item, TheHitBoxReaches16PixelsAroundTheCentre) {
  struct Case {
    double itemX, itemY;
    int shotX, shotY;
    bool hit;
  } cases[] = {
      {200, 300, 184, 300, true},  {200, 300, 216, 300, true},  {200, 300, 183, 300, false},
      {200, 300, 217, 300, false}, {200, 300, 200, 284, true},  {200, 300, 200, 316, true},
      {200, 300, 200, 283, false}, {200, 300, 200, 317, false}, {200, 300, 216, 316, true},
      {200.5, 300, 184, 300, false}, {200.5, 300, 216, 300, true}, {200, 299.9, 200, 316, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item (" << c.itemX << ", " << c.itemY << ") shot (" << c.shotX
                                    << ", " << c.shotY << ")");
    gScore = 0;
    Place(c.itemX, c.itemY, 5);
    Shoot(0, c.shotX, c.shotY);
    HitTestShotsVsItem();
    EXPECT_EQ(gPowerItem.hp, c.hit ? 4 : 5);
    EXPECT_EQ(gShots[0].active, c.hit ? 0 : 1);
    EXPECT_EQ(gScore, c.hit ? 300 : 0);
  }
}

TEST_F(Item, ShotDownWhenItsHitPointsAreUsedUp) {
  TempDir dir;
  dir.Write("teki.wav", WavBytes(20));
  // Loads a real sound so that gHitSound is a handle HitSounds can find in the log.
  gHitSound = LoadSound((dir.path() + "/teki.wav").c_str(), 3);
  // A hit at 1 hp or less brings the item down: hp still drops by one (INT_MIN stays), the state
  // becomes 0, gPoweredUp is set, gMusicStarted clears and a second sound plays. At 3 hp the item
  // stays up at 2 with one sound.
  struct Case {
    int hp;
    int shots;  // overlapping shots fired this frame
    int hitsTaken, hpAfter, stateAfter, hitSounds;
  } cases[] = {
      {1, 1, 1, 0, 0, 2},
      {0, 1, 1, -1, 0, 2},
      {-7, 1, 1, -8, 0, 2},
      {-2147483647 - 1, 1, 1, -2147483647 - 1, 0, 2},
      {3, 1, 1, 2, 1, 1},
      {2, 3, 2, 0, 0, 3},  // once down, the item is no target for the third shot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hp " << c.hp << ", " << c.shots << " shots");
    // The previous case leaves retired shots and live sparks, which would skew the counts.
    std::memset(gShots, 0, sizeof gShots);
    std::memset(gHitSparks, 0, sizeof gHitSparks);
    gScore = 1000;
    gHitCount = 0;
    gPoweredUp = 0;
    // Starts at 1 so that the down can be seen clearing it.
    gMusicStarted = 1;
    for (double& s : gHudScale) s = 1.0;
    Place(150, 200, c.hp);
    // Shots at x 150, 151 and 152 are all inside the box.
    for (int i = 0; i < c.shots; i++) Shoot(10 + i, 150 + i, 200);
    KitTestClearCalls();
    HitTestShotsVsItem();
    const bool down = c.stateAfter == 0;
    EXPECT_EQ(gPowerItem.state, c.stateAfter);
    EXPECT_EQ(gPowerItem.hp, c.hpAfter);
    EXPECT_EQ(gScore, 1000 + 300 * c.hitsTaken);
    EXPECT_EQ(HitSounds(), c.hitSounds);
    int sparks = 0;
    for (const Effect& e : gHitSparks) sparks += e.active;
    EXPECT_EQ(sparks, c.hitsTaken);
    EXPECT_EQ(gPoweredUp, down ? 1 : 0);
    EXPECT_EQ(gMusicStarted, down ? 0 : 1);
    // Shots are taken in index order, so the first hitsTaken of them retire.
    for (int i = 0; i < c.shots; i++) EXPECT_EQ(gShots[10 + i].active, i < c.hitsTaken ? 0 : 1);
    // Hits on the item count for nothing on the panel.
    EXPECT_EQ(gHitCount, 0);
    for (double s : gHudScale) EXPECT_EQ(s, 1.0);
  }
}

TEST_F(Item, ScoreStopsAtTheIntMaximum) {
  const struct {
    int before, after;
  } cases[] = {{INT_MAX - 301, INT_MAX - 1}, {INT_MAX - 300, INT_MAX}, {INT_MAX - 299, INT_MAX}, {INT_MAX, INT_MAX}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    Place(200, 300, 5);
    Shoot(0, 200, 300);
    gScore = c.before;
    HitTestShotsVsItem();
    EXPECT_EQ(gScore, c.after);
    EXPECT_EQ(gPowerItem.hp, 4);
  }
}

TEST_F(Item, AnAbsentItemIsNoTarget) {
  Place(200, 300, 1);
  // State 0 means no item, so the shot passes through.
  gPowerItem.state = 0;
  Shoot(0, 200, 300);
  HitTestShotsVsItem();
  EXPECT_EQ(gShots[0].active, 1);
  EXPECT_EQ(gPowerItem.hp, 1);
  EXPECT_EQ(gPoweredUp, 0);
}

TEST_F(Item, FallsOnePixelAndIsDrawnTurnedAtItsTruncatedCentre) {
  gItemImage = KitTestMakeImage(32, 32, 0xFFFFFFFFu);
  Place(200.9, -3.5, 1);
  gPowerItem.angle = 45.0;
  // One move drops the item by one pixel, from -3.5 to -2.5.
  MovePowerItem(0);
  EXPECT_EQ(gPowerItem.y, -2.5);
  DrawPowerItem();
  const std::vector<KitCall> draws = CallsOf(KitOp::DrawImageRotated);
  ASSERT_EQ(draws.size(), 1u);
  // 200.9 truncates to 200.
  EXPECT_EQ(draws[0].x, 200);
  EXPECT_EQ(draws[0].y, -2);  // toward zero, not down
  EXPECT_EQ(draws[0].scale, 1.0);
  // The draw receives the angle in degrees times this exact constant.
  EXPECT_EQ(draws[0].angle, 45.0 * 0.01745329238474369);
  EXPECT_EQ(draws[0].handle, gItemImage);

  gPowerItem.state = 0;
  KitTestClearCalls();
  DrawPowerItem();
  EXPECT_TRUE(CallsOf(KitOp::DrawImageRotated).empty());
}

TEST_F(Item, APositionNoPixelCanHoldIsNotDrawn) {
  gItemImage = KitTestMakeImage(32, 32, 0xFFFFFFFFu);
  // None of these x values fits an int, so the item is neither drawn nor hit and the shot stays
  // live.
  for (double x : {1e300, -1e300, std::nan("")}) {
    Place(x, 100, 1);
    KitTestClearCalls();
    DrawPowerItem();
    EXPECT_TRUE(CallsOf(KitOp::DrawImageRotated).empty());
    Shoot(0, 200, 100);
    HitTestShotsVsItem();
    EXPECT_EQ(gShots[0].active, 1);
  }
}

TEST_F(Item, ComesOnlyInTheFirstThreeStagesAndFallsWithTheEnemyPass) {
  // Row 5 is due at frame 40 with kind 200, the same kind Place uses.
  gStory[5] = StoryRow{};
  gStory[5].time = 40;
  gStory[5].kind = 200;
  gStory[5].hp = 3;
  gStory[5].x = 250;
  gStory[5].y = -20;
  gStory[5].angle = 10;
  struct Case {
    int stage;
    bool spawns;
  } cases[] = {{1, true}, {3, true}, {4, false}, {7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    gStageNumber = c.stage;
    gPowerItem = PowerItem{};
    // The frame matches the row's time, so the row fires on this pass.
    gFrameCount = 40;
    UpdateEnemies();
    EXPECT_EQ(gPowerItem.state, c.spawns ? 1 : 0);
    if (c.spawns) {
      EXPECT_EQ(gPowerItem.y, -19.0);  // placed, then moved in the same pass
    }
  }
  // An item left from an earlier stage goes on falling in a later one, and is drawn.
  gItemImage = KitTestMakeImage(32, 32, 0xFFFFFFFFu);
  gStageNumber = 4;
  gPowerItem = PowerItem{200, 2, 120.0, 600.0, 0.0, 1};
  // Frame 41 is past the row's time, so nothing spawns; the existing item still falls from 600 to
  // 601 and is drawn at 601.
  gFrameCount = 41;
  KitTestClearCalls();
  UpdateEnemies();
  EXPECT_EQ(gPowerItem.y, 601.0);
  ASSERT_EQ(CallsOf(KitOp::DrawImageRotated).size(), 1u);
  EXPECT_EQ(CallsOf(KitOp::DrawImageRotated)[0].y, 601);
}

TEST_F(Item, APresentItemIsCarriedIntoTheNextStage) {
  TempDir dir;
  // The only story row is due at frame 99999, so nothing spawns in the ten frames played; the map
  // row is all zeros.
  dir.Write("DATA2/story.csv", "time,kind\nheader\n99999,1,1,0,0,0,0,0,0,0,0,0,0,0,0\n");
  dir.Write("MAP/test3.txt", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n");
  ScopedChdir cd(dir.path());
  gStageNumber = 1;
  gLife = 20;
  gPowerItem = PowerItem{200, 2, 120.0, 50.0, 0.0, 1};
  // Escape from the eleventh frame on: ten frames are played.
  KitTestOnPresent([](int) {
    if (gFrameCount == 11) KitTestKey(kKeyEscape, true);
  });
  EXPECT_EQ(RunStage1(), kOutcomeQuit);
  // Quitting still leaves gStageNumber at 2. The item fell one pixel per frame, from 50 to 60, and
  // kept its 2 hp.
  EXPECT_EQ(gStageNumber, 2);
  EXPECT_EQ(gPowerItem.state, 1);
  EXPECT_EQ(gPowerItem.hp, 2);
  EXPECT_EQ(gPowerItem.y, 60.0);
}
