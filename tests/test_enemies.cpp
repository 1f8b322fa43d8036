/*
 * Checks the enemy table over whole play frames. Frame runs UpdateEnemies, which the tests show
 * spawning story rows whose time equals gFrameCount into the lowest free slots, moving and drawing
 * in one pass. UpdateAndDrawObjects on its own ages, zooms, blinks, counts down, fires and draws.
 * The fixture starts at frame 1 of stage 1, and Frame advances the count as the stage loop does.
 * Random draws are pinned with PrimeRandom or SetRandomState and compared through GetRandomState,
 * so a test also proves how many values a pass takes. Drawing is read back from the kit's call log
 * by handle.
 */
#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "support.h"

namespace {

// Raw values that make a 1-to-800 roll come up 1, the roll that arms an enemy's fire timer;
// kRollMisses covers every raw value above them, so a roll primed with it fails.
const std::pair<int, int> kRollHits = RawFor(1, 800, 1);
const std::pair<int, int> kRollMisses = {kRollHits.second + 1, 32767};

// A story row with usable defaults (3 hp, size 32, image kind 1, lifetime 1000), so a test sets
// only what it checks.
StoryRow Row(int time, int kind, double x = 200, double y = 200) {
  StoryRow r{};
  r.time = time;
  r.kind = kind;
  r.hp = 3;
  r.x = x;
  r.y = y;
  r.imageKind = 1;
  r.size = 32;
  r.lifetime = 1000;
  return r;
}

// A live enemy that stands still (kind 20 has no movement) and draws no random numbers.
Enemy& Standing(int slot, double x = 200, double y = 200) {
  Enemy& e = gEnemies[slot];
  e = Enemy{};
  e.kind = 20;
  e.x = x;
  e.y = y;
  e.imageKind = 1;
  e.lifetime = 1000;
  e.active = 1;
  return e;
}

int LiveEnemies() {
  int n = 0;
  for (const Enemy& e : gEnemies) n += e.active != 0;
  return n;
}

class EnemiesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Frames count from 1, so a row with time 1 spawns in the first Frame.
    gFrameCount = 1;
    gStageNumber = 1;
  }
  // One play frame's enemy pass, then the frame count moves on as the stage loop does.
  void Frame() {
    UpdateEnemies();
    gFrameCount++;
  }
};

TEST_F(EnemiesTest, RowsOfOneFrameFillTheLowestFreeSlotsInRowOrder) {
  gStory[0] = Row(5, 1, 100, 100);
  gStory[7] = Row(5, 1, 300, 100);
  gStory[9] = Row(6, 1, 150, 100);
  gStory[10] = Row(0, 1);  // time 0 never comes: frames count from 1
  gFrameCount = 5;
  // Two spawns in frame 5 leave gHudScale[3] at 2.0; rows that are dropped or become the item
  // leave it as it was.
  gHudScale[3] = 1.0;
  SpawnScheduledEnemies();
  EXPECT_EQ(LiveEnemies(), 2);
  EXPECT_EQ(gEnemies[0].x, 100);
  EXPECT_EQ(gEnemies[1].x, 300);
  EXPECT_EQ(gSpawnCount, 2);
  EXPECT_EQ(gHudScale[3], 2.0);
}

TEST_F(EnemiesTest, SpawnCopiesTheRowAndKeepsTheSlotsFlags) {
  StoryRow r = Row(1, 2, 123.5, 45.25);
  r.hp = 7;
  r.vx = -2;
  r.vy = 3;
  r.imageKind = 4;
  r.size = 48;
  r.lifetime = 321;
  r.angle = 135;
  r.param1 = 1;
  gStory[3] = r;
  // The slot's last enemy ended mid-blink, during a countdown, as a satellite.
  Enemy& e = gEnemies[0];
  e.blinkFlag = 1;
  e.animFlag = 0;
  e.orbitAngle = 77;
  e.orbitRadius = 150;
  e.fireTimer = 12;
  e.scale = 1.0000001f;
  SpawnScheduledEnemies();
  EXPECT_EQ(e.active, 1);
  EXPECT_EQ(e.kind, 2);
  EXPECT_EQ(e.hp, 7);
  EXPECT_EQ(e.x, 123.5);
  EXPECT_EQ(e.y, 45.25);
  EXPECT_EQ(e.vx, -2);
  EXPECT_EQ(e.vy, 3);
  EXPECT_EQ(e.imageKind, 4);
  EXPECT_EQ(e.size, 48);
  EXPECT_EQ(e.lifetime, 321);
  EXPECT_EQ(e.angle, 135);
  EXPECT_EQ(e.param1, 1);
  // Spawning clears scale, fireTimer and orbitRadius but leaves blinkFlag, animFlag and orbitAngle
  // as the slot's previous occupant left them, which is why later tests set these flags on a
  // cleared slot to pick a phase.
  EXPECT_EQ(e.scale, 0.0f);
  EXPECT_EQ(e.fireTimer, 0);
  EXPECT_EQ(e.orbitRadius, 0);
  EXPECT_EQ(e.blinkFlag, 1);
  EXPECT_EQ(e.animFlag, 0);
  EXPECT_EQ(e.orbitAngle, 77);
}

TEST_F(EnemiesTest, AFullTableDropsTheRowForGood) {
  for (int i = 0; i < kMaxEnemies; i++) Standing(i);
  gStory[0] = Row(2, 1);
  gSpawnCount = 40;
  gHudScale[3] = 1.5;
  Frame();
  Frame();  // frame 2: the row's frame, with no room
  EXPECT_EQ(gSpawnCount, 40);
  EXPECT_EQ(gHudScale[3], 1.5);
  // Freeing a slot after frame 2 brings nothing back: the row's time has passed and it is not
  // retried.
  gEnemies[7].active = 0;
  Frame();
  Frame();
  EXPECT_EQ(gEnemies[7].active, 0);
  EXPECT_EQ(gSpawnCount, 40);
}

struct KindCase {
  int kind;
  bool spawns;
  bool moves;
};

TEST_F(EnemiesTest, KindsWithoutAMovementStandStillAndDrawNothingFromTheGenerator) {
  // Kinds with no movement, negative and zero included, still spawn but keep their y and draw
  // nothing; kinds 100 and 150 make no enemy; kind 1 moves by vy and makes its fire roll.
  const KindCase cases[] = {
      {20, true, false}, {-3, true, false}, {0, true, false}, {99, true, false},
      {150, false, false}, {100, false, false}, {1, true, true},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.kind);
    ClearEnemies();
    gSpawnCount = 0;
    StoryRow r = Row(gFrameCount, c.kind, 200, 100);
    r.vy = 4;
    gStory[0] = r;
    ASSERT_TRUE(PrimeRandom({kRollHits}));  // a roll, if made, would arm the timer
    const std::uint32_t before = GetRandomState();
    Frame();
    EXPECT_EQ(gSpawnCount, c.spawns ? 1 : 0);
    EXPECT_EQ(gEnemies[0].active, c.spawns ? 1 : 0);
    if (!c.spawns) continue;
    EXPECT_EQ(gEnemies[0].y, c.moves ? 104 : 100);
    EXPECT_EQ(GetRandomState() != before, c.moves);
    EXPECT_EQ(gEnemies[0].fireTimer, c.moves ? 199 : 0);
  }
}

TEST_F(EnemiesTest, ShortLifetimesAndFarPositionsLastOnlyTheSpawnFrame) {
  struct Case {
    int lifetime;
    double x;
  } const cases[] = {{1, 200}, {0, 200}, {-5, 200}, {std::numeric_limits<int>::min(), 200}, {1000, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "lifetime " << c.lifetime << " x " << c.x);
    ClearEnemies();
    gSpawnCount = 0;
    StoryRow r = Row(gFrameCount, 1, c.x, 200);
    r.lifetime = c.lifetime;
    gStory[0] = r;
    Frame();
    EXPECT_EQ(gEnemies[0].active, 0);
    EXPECT_EQ(gSpawnCount, 1);
  }
}

TEST_F(EnemiesTest, LifetimeCountsDownOncePerFrame) {
  StoryRow r = Row(1, 20);
  r.lifetime = 3;
  gStory[0] = r;
  Frame();
  Frame();
  EXPECT_EQ(gEnemies[0].active, 1);
  // Lifetime 3 drops by one per pass, reading 1 after two frames, and the pass that takes it to 0
  // retires the enemy.
  EXPECT_EQ(gEnemies[0].lifetime, 1);
  Frame();
  EXPECT_EQ(gEnemies[0].active, 0);
}

struct ZoneCase {
  double x, y;
  bool stays;
};

TEST_F(EnemiesTest, TheAliveZoneIsStrictOnAllFourSides) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The alive zone is -50 < x < 499 and -50 < y < 500, all strict; NaN fails every comparison and
  // infinities or huge values fall outside, so each of those leaves.
  const ZoneCase cases[] = {
      {498.9, 200, true}, {499.0, 200, false}, {200, 499.9, true}, {200, 500.0, false},
      {-49.9, 200, true}, {-50, 200, false},   {200, -49.9, true}, {200, -50, false},
      {nan, 200, false},  {200, nan, false},   {-inf, 200, false}, {1e300, 200, false},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
    ClearEnemies();
    Standing(0, c.x, c.y);
    UpdateAndDrawObjects();
    EXPECT_EQ(gEnemies[0].active, c.stays ? 1 : 0);
  }
}

TEST_F(EnemiesTest, ZoomGrowsInSinglePrecisionAndBlinksUntilFullGrown) {
  Enemy& e = Standing(0);
  float expected = 0.0f;
  // Each pass adds 0.05f in float, so the sum after 20 passes is 1.0000001f rather than 1, and
  // blinkFlag flips on every pass that starts with the scale below 1.
  for (int frame = 1; frame <= 19; frame++) {
    UpdateAndDrawObjects();
    expected = expected + 0.05f;
    EXPECT_EQ(e.scale, expected);
  }
  EXPECT_LT(e.scale, 1.0f);
  EXPECT_EQ(e.blinkFlag, 1);  // 0 at spawn, flipped 19 times
  UpdateAndDrawObjects();
  EXPECT_EQ(e.scale, 1.0000001f);
  EXPECT_EQ(e.blinkFlag, 0);  // the twentieth frame still saw a scale below 1
  UpdateAndDrawObjects();
  EXPECT_EQ(e.scale, 1.0000001f);
  EXPECT_EQ(e.blinkFlag, 0);
}

TEST_F(EnemiesTest, ASuccessfulRollArmsTheTimerThatTheSamePassCounts) {
  gStory[0] = Row(1, 1);
  ASSERT_TRUE(PrimeRandom({kRollHits}));
  Frame();
  // A successful roll sets the timer to 200 and the same pass counts it once, leaving 199.
  EXPECT_EQ(gEnemies[0].fireTimer, 199);
  // The slot's animFlag (0 after a clear) sets the phase of the alternation.
  EXPECT_EQ(gEnemies[0].animFlag, 1);
}

TEST_F(EnemiesTest, OneFireRollPerMovingEnemyInIndexOrderThenItsOwnDraws) {
  // Slots 0 to 3: a straight kind, a kind without movement, a boss, a drifting kind. Only the
  // two rolls and the drift's two draws come out of the generator, in that order.
  Standing(0).kind = 1;
  Standing(1);
  Standing(2, 175, 300).kind = 50;
  Enemy& drift = Standing(3);
  drift.kind = 13;
  ASSERT_TRUE(PrimeRandom({kRollHits, kRollMisses, RawFor(1, 100, 1), RawFor(1, 100, 100)}));
  const std::uint32_t before = GetRandomState();
  UpdateEnemies();
  EXPECT_EQ(gEnemies[0].fireTimer, 199);
  EXPECT_EQ(drift.vx, -0.99);
  EXPECT_EQ(drift.fireTimer, 0);
  // Each draw advances the state by the same multiply-and-add step, so four steps from the
  // starting state prove that exactly the two rolls and the drift's two draws were taken.
  std::uint32_t s = before;
  for (int n = 0; n < 4; n++) s = s * 22695477u + 1u;
  EXPECT_EQ(GetRandomState(), s);
}

TEST_F(EnemiesTest, PowerItemComesInTheFirstThreeStagesOnly) {
  struct Case {
    int stage;
    bool comes;
  } const cases[] = {{1, true}, {3, true}, {4, false}, {7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    gPowerItem = PowerItem{};
    gStageNumber = c.stage;
    gSpawnCount = 0;
    gHudScale[3] = 1.0;
    StoryRow r = Row(gFrameCount, 200, 220, 30);
    r.hp = 9;
    r.angle = 45;
    gStory[0] = r;
    // Kind 200 rows become the power item in stages 1 to 3 and are dropped later; either way no
    // enemy spawns, the spawn count stays and gHudScale[3] is untouched.
    SpawnScheduledEnemies();
    EXPECT_EQ(gPowerItem.state, c.comes ? 1 : 0);
    EXPECT_EQ(LiveEnemies(), 0);
    EXPECT_EQ(gSpawnCount, 0);
    EXPECT_EQ(gHudScale[3], 1.0);
    if (!c.comes) continue;
    EXPECT_EQ(gPowerItem.kind, 200);
    EXPECT_EQ(gPowerItem.hp, 9);
    EXPECT_EQ(gPowerItem.x, 220);
    EXPECT_EQ(gPowerItem.y, 30);
    EXPECT_EQ(gPowerItem.angle, 45);
  }
}

TEST_F(EnemiesTest, TheLastItemRowOfAFrameWinsAndReplacesAPresentItem) {
  gPowerItem.state = 1;
  gPowerItem.kind = 200;
  gPowerItem.hp = 1;
  gPowerItem.x = 10;
  gPowerItem.y = 400;
  StoryRow first = Row(gFrameCount, 200, 100, 50);
  first.hp = 4;
  StoryRow second = Row(gFrameCount, 200, 300, 60);
  second.hp = 6;
  gStory[2] = first;
  gStory[5] = second;
  // Rows at story indices 2 and 5 share the frame; the later one overwrites the item, which was
  // already present.
  SpawnScheduledEnemies();
  EXPECT_EQ(gPowerItem.state, 1);
  EXPECT_EQ(gPowerItem.x, 300);
  EXPECT_EQ(gPowerItem.y, 60);
  EXPECT_EQ(gPowerItem.hp, 6);
}

int LiveBullets() {
  int n = 0;
  for (const EnemyBullet& b : gBullets) n += b.active != 0;
  return n;
}

// Handles that name each image slot in the call log.
void GiveEnemiesImages() {
  // Handles 11 to 15 and 21 to 25 name the A and B images of image kinds 1 to 5, and 30 the single
  // image of kind 100.
  for (int k = 0; k < 5; k++) {
    gEnemyFrameA[k] = 11 + k;
    gEnemyFrameB[k] = 21 + k;
  }
  gEnemyImage100 = 30;
}

struct ImageCase {
  int imageKind, blinkFlag, animFlag;
  int wantHandle;  // 0: nothing drawn
};

TEST_F(EnemiesTest, TheFlagsAndTheImageKindChooseTheImage) {
  GiveEnemiesImages();
  // Flags are as set before the pass. Image kinds 1 to 5 draw image A when animFlag is 1 and
  // blinkFlag 0, and image B when animFlag is 0 whatever the blink; kind 100 draws only with
  // animFlag 1 and blinkFlag 0; every other image kind draws nothing.
  const ImageCase cases[] = {
      {1, 0, 1, 11}, {5, 0, 1, 15}, {3, 0, 0, 23}, {3, 1, 0, 23}, {3, 1, 1, 0},
      {100, 0, 1, 30}, {100, 0, 0, 0}, {100, 1, 1, 0},
      {0, 0, 1, 0}, {6, 0, 1, 0}, {7, 0, 0, 0}, {-1, 0, 1, 0}, {101, 0, 1, 0},
  };
  for (const ImageCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "image kind " << c.imageKind << " blink " << c.blinkFlag
                                    << " anim " << c.animFlag);
    ClearEnemies();
    KitTestClearCalls();
    Enemy& e = Standing(0);
    e.imageKind = c.imageKind;
    e.blinkFlag = c.blinkFlag;
    e.animFlag = c.animFlag;
    UpdateAndDrawObjects();
    const std::vector<KitCall> calls = CallsOf(KitOp::DrawImageRotated);
    if (c.wantHandle == 0) {
      EXPECT_TRUE(calls.empty());
    } else {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].handle, c.wantHandle);
    }
  }
}

TEST_F(EnemiesTest, DrawnCentredAtTheTruncatedPositionTurnedAndScaled) {
  GiveEnemiesImages();
  struct Case {
    double x, y, angle;
    float scale;
    int wantX, wantY;
  } const cases[] = {
      {123.9, 45.5, 135, 0.05f, 123, 45},
      {-10.5, -49.9, -90, 0.95000017f, -10, -49},
      {498.9, 499.9, 0, 1.0000001f, 498, 499},
  };
  // Positions truncate toward zero, so -10.5 and -49.9 draw at -10 and -49; the scale reaches the
  // kit as the float widened to double.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    ClearEnemies();
    KitTestClearCalls();
    Enemy& e = Standing(0, c.x, c.y);
    e.angle = c.angle;
    e.scale = c.scale;
    e.animFlag = 1;
    UpdateAndDrawObjects();
    const std::vector<KitCall> calls = CallsOf(KitOp::DrawImageRotated);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].x, c.wantX);
    EXPECT_EQ(calls[0].y, c.wantY);
    EXPECT_EQ(calls[0].scale, static_cast<double>(c.scale));
    EXPECT_EQ(calls[0].angle, c.angle * 0.01745329238474369);
    EXPECT_EQ(calls[0].type, 1);  // black is transparent
  }
}

TEST_F(EnemiesTest, ANewEnemyMovesBeforeItsFirstDrawing) {
  GiveEnemiesImages();
  StoryRow r = Row(1, 1, 200.7, 100);
  r.vy = 3;
  gStory[0] = r;
  gStory[1] = Row(1, 1, 600, 100);  // outside the alive zone: drawn once, then gone
  ASSERT_TRUE(PrimeRandom({kRollMisses, kRollMisses}));
  Frame();
  std::vector<KitCall> calls = CallsOf(KitOp::DrawImageRotated);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].x, 200);
  // The new enemy's vy of 3 has already moved it from 100 to 103, and x 200.7 truncates to 200, so
  // movement ran before the first draw.
  EXPECT_EQ(calls[0].y, 103);
  EXPECT_EQ(calls[0].scale, 0.0);  // nothing shows in the spawn frame
  EXPECT_EQ(calls[1].x, 600);
  EXPECT_EQ(gEnemies[1].active, 0);
  EXPECT_EQ(gSpawnCount, 2);
  Frame();  // hidden by its blink
  KitTestClearCalls();
  Frame();
  EXPECT_EQ(CallsOf(KitOp::DrawImageRotated).size(), 1u);
}

TEST_F(EnemiesTest, ZoomingInShowsEveryOtherFrameInThePhaseOfTheSlotsBlinkFlag) {
  GiveEnemiesImages();
  struct Case {
    int blinkFlag;
    std::set<int> shown;  // frames after the spawn frame shown at a scale above 0, up to 24
  };
  // Frame 0 is the spawn frame, drawn at scale 0, so it is never in a set; blinkFlag 0 shows even
  // frames and 1 shows odd ones until frame 20, when the scale reaches 1.0000001f and the enemy
  // shows every frame.
  std::set<int> fromBlink0 = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 21, 22, 23, 24};
  std::set<int> fromBlink1 = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 22, 23, 24};
  const Case cases[] = {{0, fromBlink0}, {1, fromBlink1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blinkFlag);
    ClearEnemies();
    gEnemies[0].blinkFlag = c.blinkFlag;
    gStory[0] = Row(gFrameCount, 20);
    std::set<int> shown;
    for (int frame = 0; frame <= 24; frame++) {
      KitTestClearCalls();
      Frame();
      for (const KitCall& call : CallsOf(KitOp::DrawImageRotated)) {
        if (call.scale > 0) shown.insert(frame);
        if (frame == 2 && c.blinkFlag == 0) {
          EXPECT_EQ(call.scale, static_cast<double>(0.05f + 0.05f));
        }
        if (frame == 20 && c.blinkFlag == 0) {
          EXPECT_EQ(call.scale, static_cast<double>(1.0000001f));
        }
      }
    }
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(EnemiesTest, DuringACountdownTheTwoImagesAlternate) {
  GiveEnemiesImages();
  struct Case {
    int imageKind;
    int even, odd, after;  // handle drawn in R, R+2, ...; in R+1, R+3, ...; from R+200 (0: none)
  } const cases[] = {{3, 13, 23, 13}, {100, 30, 0, 30}, {7, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.imageKind);
    ClearEnemies();
    std::memset(gBullets, 0, sizeof gBullets);
    Enemy& e = Standing(0);
    e.imageKind = c.imageKind;
    e.scale = 1.0000001f;
    e.animFlag = 1;
    e.fireTimer = 200;  // the roll came up in frame R
    for (int frame = 0; frame < 210; frame++) {
      KitTestClearCalls();
      UpdateAndDrawObjects();
      const std::vector<KitCall> calls = CallsOf(KitOp::DrawImageRotated);
      // Even passes draw kind 3's image A and odd passes its image B; kind 100 shows only on even
      // passes and kind 7 never; once the countdown is over, the even-pass image stays every
      // frame.
      const int want = frame >= 200 ? c.after : frame % 2 == 0 ? c.even : c.odd;
      ASSERT_EQ(calls.size(), want == 0 ? 0u : 1u) << "frame R+" << frame;
      if (want != 0) {
        EXPECT_EQ(calls[0].handle, want) << "frame R+" << frame;
      }
      // The shot leaves in R+199 whether or not the enemy can be seen.
      EXPECT_EQ(LiveBullets(), frame >= 199 ? 1 : 0) << "frame R+" << frame;
    }
  }
}

struct FireCase {
  double x, y;
  bool fires;
};

TEST_F(EnemiesTest, ACountdownEndingInsideTheFireZoneFires) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The fire zone is 64 < x < 448 and 31 < y < 481, all strict, and a NaN coordinate never fires;
  // with the timer at 2, a shot can come only on the second pass.
  const FireCase cases[] = {
      {64, 200, false},   {448, 200, false}, {200, 31, false},  {200, 481, false},
      {64.5, 200, true},  {447.9, 200, true}, {200, 31.5, true}, {200, 480.5, true},
      {30, 200, false},   {200, nan, false},
  };
  for (const FireCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
    ClearEnemies();
    std::memset(gBullets, 0, sizeof gBullets);
    Enemy& e = Standing(0, c.x, c.y);
    e.fireTimer = 2;
    UpdateAndDrawObjects();
    EXPECT_EQ(LiveBullets(), 0);  // not before the countdown ends
    e.active = 1;  // a NaN position leaves the alive zone; keep it for the count
    UpdateAndDrawObjects();
    EXPECT_EQ(e.fireTimer, 0);
    EXPECT_EQ(LiveBullets(), c.fires ? 1 : 0);
    if (c.fires) {
      EXPECT_EQ(gBullets[0].x, c.x);
      EXPECT_EQ(gBullets[0].y, c.y);
    }
    // An ended countdown waits for the next successful roll.
    e.active = 1;
    UpdateAndDrawObjects();
    EXPECT_EQ(LiveBullets(), c.fires ? 1 : 0);
  }
}

TEST_F(EnemiesTest, MapEnemiesOfKind100AndThePowerItemDriftDown) {
  // Kind-100 map enemies move down one pixel per UpdateEnemies whether live or a wreck, up to the
  // last slot 499; kind 101 and a free slot stay put, as does a power item of any kind but 200.
  gMapEnemies[3] = MapEnemy{100, 1, 4, 50, 101, 32, 1};
  gMapEnemies[4] = MapEnemy{100, 1, 5, 60, 101, 32, 2};    // a wreck drifts too
  gMapEnemies[5] = MapEnemy{101, 1, 6, 70, 101, 32, 1};    // another kind stays
  gMapEnemies[6] = MapEnemy{100, 1, 7, 80, 101, 32, 0};    // a free slot stays
  gMapEnemies[499] = MapEnemy{100, 1, 7, 90, 101, 32, 1};
  gPowerItem.state = 1;
  gPowerItem.kind = 200;
  gPowerItem.y = 10;
  UpdateEnemies();
  EXPECT_EQ(gMapEnemies[3].y, 51);
  EXPECT_EQ(gMapEnemies[4].y, 61);
  EXPECT_EQ(gMapEnemies[5].y, 70);
  EXPECT_EQ(gMapEnemies[6].y, 80);
  EXPECT_EQ(gMapEnemies[499].y, 91);
  EXPECT_EQ(gPowerItem.y, 11);
  gPowerItem.kind = 7;  // only an item of kind 200 falls
  UpdateEnemies();
  EXPECT_EQ(gPowerItem.y, 11);
}

TEST_F(EnemiesTest, EnemiesAreDrawnBeforeThePowerItem) {
  GiveEnemiesImages();
  gItemImage = 40;
  gPowerItem.state = 1;
  gPowerItem.kind = 200;
  gPowerItem.x = 100;
  gPowerItem.y = 100;
  Standing(9).animFlag = 1;
  UpdateAndDrawObjects();
  const std::vector<KitCall> calls = CallsOf(KitOp::DrawImageRotated);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].handle, 11);
  EXPECT_EQ(calls[1].handle, 40);
}

// After the enemies: the item, then the sparks, the explosions and the map explosions, each
// table in its turn, so later effects lie over earlier ones.
TEST_F(EnemiesTest, TheEffectSectionsFollowTheItemInTheirOrder) {
  gItemImage = 40;
  for (int i = 0; i < 5; i++) gHitSparkImages[i] = 50 + i;
  for (int i = 0; i < 16; i++) gExplosionImages[i] = 60 + i;
  gPowerItem = PowerItem{200, 1, 100, 100, 0, 1};
  gHitSparks[0] = Effect{10, 20, 0, 0, 1};
  gExplosions[0] = Effect{30, 40, 0, 0, 1};
  gMapExplosions[0] = MapExplosion{3, 50, 64, 0, 0, 1};
  gPlayerX = 174;
  UpdateAndDrawObjects();
  std::vector<std::pair<int, int>> drawn;  // (handle, y) in drawing order
  for (const KitCall& c : KitTestCalls())
    if (c.op == KitOp::DrawImage || c.op == KitOp::DrawImageRotated) drawn.push_back({c.handle, c.y});
  // A map explosion of size 64 draws at its own y, so the last entry is explosion cell 0 at y 50,
  // after the spark at 20 and the explosion at 40.
  const std::vector<std::pair<int, int>> expected = {{40, 100}, {50, 20}, {60, 40}, {60, 50}};
  EXPECT_EQ(drawn, expected);
}

// Each movement kind reaches its own operation: one pass moves an enemy exactly as a direct
// call of that kind's operation does, and draws the same random values.
TEST_F(EnemiesTest, EachKindIsMovedByItsOwnOperation) {
  const struct {
    int kind;
    void (*move)(int);
  } kinds[] = {
      {1, MoveVertical},     {2, MoveLinear},       {3, MoveVerticalAlt}, {4, MoveSweep},
      {5, MoveTurnAtEdges},  {6, MoveLoopAtEdges},  {7, MoveCurvePlus},   {8, MoveCurveMinus},
      {9, MoveHookPlus},     {10, MoveHookMinus},   {11, MoveHoming},     {12, MoveLinearAlt},
      {13, MoveDriftX},      {14, MoveDriftY},
      {50, [](int i) { UpdateBoss(i); }},           {51, [](int i) { UpdateBossSatellite(i); }},
  };
  // Left of the turning column with a heading past 180, so that kinds 5 and 6 turn opposite ways.
  auto place = [](int kind) {
    Enemy& e = Standing(0, 100.25, 150.5);
    e.kind = kind;
    e.vx = 1.5;
    e.vy = 2.5;
    e.angle = 190;
    e.orbitRadius = 100;
    e.orbitAngle = 30;
    gPlayerX = 300;
    gPlayerY = 350;
    gBossX = 175;
    gBossY = 20;
    // The same seed before both runs makes any random draws match, so an equal final state also
    // proves an equal number of draws.
    SetRandomState(4242u);
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(testing::Message() << "kind " << k.kind);
    place(k.kind);
    k.move(0);
    // The direct call's result is saved before place resets the slot and globals for the run
    // through UpdateEnemies.
    const Enemy direct = gEnemies[0];
    const std::uint32_t drawsDirect = GetRandomState();
    const int bossX = gBossX, bossY = gBossY;
    place(k.kind);
    UpdateEnemies();
    const Enemy& e = gEnemies[0];
    EXPECT_EQ(e.x, direct.x);
    EXPECT_EQ(e.y, direct.y);
    EXPECT_EQ(e.vx, direct.vx);
    EXPECT_EQ(e.vy, direct.vy);
    EXPECT_EQ(e.angle, direct.angle);
    EXPECT_EQ(e.param1, direct.param1);
    EXPECT_EQ(e.orbitAngle, direct.orbitAngle);
    EXPECT_EQ(GetRandomState(), drawsDirect);
    // Boss globals that the boss kinds move must end the same in both runs.
    EXPECT_EQ(gBossX, bossX);
    EXPECT_EQ(gBossY, bossY);
  }
}

}  // namespace
