/*
 * Tests for enemy bullets. FireEnemyBullet takes the first free slot of gBullets and aims from the
 * enemy toward (256, 256). Each UpdateBullets pass moves the live bullets and draws each one as a
 * grey disc whose radius is its age, followed by a warning text. At age 100 the pass retires the
 * bullet, takes one from gLife and presents a damage-flash frame. The last group runs whole stages
 * headlessly to see how that loss meets the game-over screen and a stage clear. Slots hold x, y,
 * vx, vy, age and active in that order.
 */
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support.h"

namespace {

class Bullets : public GameTest {
 protected:
  // A kind-1 enemy at a set point, reset first so the aim depends only on its position.
  static void PlaceEnemy(int index, double x, double y) {
    gEnemies[index] = Enemy{};
    gEnemies[index].kind = 1;
    gEnemies[index].x = x;
    gEnemies[index].y = y;
    gEnemies[index].active = 1;
  }
};

TEST_F(Bullets, AimByBands) {
  struct Case {
    double ex, ey;
    double vx, vy;
    double endX, endY;  // where the bullet stands in its last frame
  };
  // Each velocity is the offset to (256, 256) spread over 100 frames, e.g. from (100, 100) it is
  // 156 / 100 = 1.56 a frame. A component is dropped when the aim is near an axis, as at 73
  // degrees off the horizontal. An exactly axial offset doubles, so from (100, 256) the bullet
  // moves 3.12 a frame and ends at 412.
  const Case cases[] = {
      {100, 100, 1.56, 1.56, 256, 256},
      {400, 100, -1.44, 1.56, 256, 256},
      {200, 250, 0.56, 0, 256, 250},      // near the horizontal: sideways only
      {250, 100, 0, 1.56, 250, 256},      // near the vertical: downwards only
      {100, 256, 3.12, 0, 412, 256},      // on the axis: twice as fast, ends beyond the point
      {256, 400, 0, -2.88, 256, 112},
      {256.0001, 100, 0, 1.56, 256.0001, 256},
      {256, 256, 0, 0, 256, 256},
      {412, 412, -1.56, -1.56, 256, 256},
      {300, 400, 0, -1.44, 300, 256},     // 73 degrees off the horizontal
      {400, 300, -1.44, 0, 256, 300},
  };
  for (const Case& c : cases) {
    // The table is wiped for each case so the shot always lands in slot 0.
    std::memset(gBullets, 0, sizeof gBullets);
    PlaceEnemy(5, c.ex, c.ey);
    gLife = 20;
    FireEnemyBullet(5);
    SCOPED_TRACE(testing::Message() << "enemy at " << c.ex << "," << c.ey);
    const EnemyBullet& b = gBullets[0];
    ASSERT_EQ(b.active, 1);
    EXPECT_EQ(b.age, 0);
    EXPECT_EQ(b.x, c.ex);
    EXPECT_EQ(b.y, c.ey);
    EXPECT_NEAR(b.vx, c.vx, 1e-9);
    EXPECT_NEAR(b.vy, c.vy, 1e-9);
    // 99 passes leave it live and cost nothing; the hundredth makes its age 100, retires it and
    // takes one life.
    for (int f = 1; f < 100; f++) UpdateBullets();
    EXPECT_EQ(b.active, 1);
    EXPECT_EQ(gLife, 20);
    UpdateBullets();
    EXPECT_EQ(b.active, 0);
    EXPECT_EQ(b.age, 100);
    EXPECT_NEAR(b.x, c.endX, 1e-6);
    EXPECT_NEAR(b.y, c.endY, 1e-6);
    EXPECT_EQ(gLife, 19);
  }
}

TEST_F(Bullets, FirstFreeSlotAndFullTable) {
  PlaceEnemy(0, 100, 100);
  gBullets[0].active = 1;
  FireEnemyBullet(0);
  EXPECT_EQ(gBullets[1].active, 1);
  EXPECT_EQ(gBullets[1].x, 100);

  // Every slot is live, so the shot has nowhere to go and each slot must stay exactly as written.
  for (EnemyBullet& b : gBullets) b = {1, 2, 3, 4, 50, 1};
  FireEnemyBullet(0);
  for (const EnemyBullet& b : gBullets) {
    EXPECT_EQ(b.x, 1);
    EXPECT_EQ(b.age, 50);
  }
}

TEST_F(Bullets, PassMovesOnlyLiveBullets) {
  gBullets[3] = {10, 20, 1.5, -2, 7, 1};
  gBullets[4] = {10, 20, 1.5, -2, 7, 0};
  UpdateBullets();
  EXPECT_EQ(gBullets[3].x, 11.5);
  EXPECT_EQ(gBullets[3].y, 18);
  EXPECT_EQ(gBullets[3].age, 8);
  EXPECT_EQ(gBullets[4].x, 10);
  EXPECT_EQ(gBullets[4].age, 7);
}

TEST_F(Bullets, TwoExpiriesInOnePassTakeLifeBelowZero) {
  gLife = 1;
  gBullets[2] = {100, 100, 0, 0, 99, 1};
  gBullets[9] = {200, 200, 0, 0, 99, 1};
  gBullets[10] = {200, 200, 0, 0, 50, 1};
  UpdateBullets();
  // Both expiries in one pass subtract without stopping at zero, so 1 goes to -1, and the HUD life
  // scale is popped to 2.0.
  EXPECT_EQ(gLife, -1);
  EXPECT_EQ(gHudScale[5], 2.0);
  EXPECT_EQ(gBullets[2].active, 0);
  EXPECT_EQ(gBullets[9].active, 0);
  EXPECT_EQ(gBullets[10].active, 1);
}

}  // namespace

namespace {

using BulletDrawing = GameTest;

TEST_F(BulletDrawing, GreyWrapsRoundWithTheAge) {
  struct Case {
    int age;  // after the step
    int grey;
  };
  // The cases fit grey = (55 + 20 x age) mod 256. For example, age 11 gives 275, which wraps to
  // 19, and age 74 gives 1535, which wraps to 255.
  const Case cases[] = {{1, 75}, {10, 255}, {11, 19}, {23, 3}, {74, 255}, {100, 7}};
  for (const Case& c : cases) {
    std::memset(gBullets, 0, sizeof gBullets);
    // The age is set one lower because the pass steps it before drawing.
    gBullets[0] = {300.0, 200.0, 0.0, 0.0, c.age - 1, 1};
    KitTestClearCalls();
    UpdateBullets();
    SCOPED_TRACE(c.age);
    const auto discs = CallsOf(KitOp::DrawCircle);
    ASSERT_EQ(discs.size(), 1u);
    EXPECT_EQ(discs[0].color, PackColor(c.grey, c.grey, c.grey));
    EXPECT_EQ(discs[0].x2, c.age);
    EXPECT_EQ(discs[0].type, 1);
  }
}

TEST_F(BulletDrawing, DiscInTheBackBuffer) {
  gBullets[0] = {300.0, 200.0, 0.0, 0.0, 9, 1};
  gBullets[1] = {100.0, 100.0, 0.0, 0.0, 10, 1};
  UpdateBullets();
  EXPECT_EQ(KitTestPixel(300, 200) & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(KitTestPixel(300, 209) & 0xFFFFFFu, 0xFFFFFFu);
  // The first disc, at age 10 after its step, is white with radius 10, so (300, 209) is inside and
  // (300, 215) outside. The second reaches age 11, whose grey wraps to 19, which is 0x13.
  EXPECT_EQ(KitTestPixel(100, 100) & 0xFFFFFFu, 0x131313u);
  EXPECT_EQ(KitTestPixel(300, 215) & 0xFFFFFFu, 0u);
}

TEST_F(BulletDrawing, DiscAtTheTruncatedPositionThenTheWarning) {
  gBullets[4] = {100.9, -2.5, 0.5, 0.0, 3, 1};
  gBullets[7] = {256.0, 256.0, 0.0, 0.0, 0, 1};
  UpdateBullets();
  std::vector<KitOp> ops;
  for (const KitCall& c : KitTestCalls())
    if (c.op == KitOp::DrawCircle || c.op == KitOp::DrawText) ops.push_back(c.op);
  // Each live bullet draws its disc and then its own warning text, so two bullets give that pair
  // twice.
  EXPECT_EQ(ops, (std::vector<KitOp>{KitOp::DrawCircle, KitOp::DrawText, KitOp::DrawCircle, KitOp::DrawText}));
  const auto discs = CallsOf(KitOp::DrawCircle);
  ASSERT_EQ(discs.size(), 2u);
  EXPECT_EQ(discs[0].x, 101);  // 101.4
  EXPECT_EQ(discs[0].y, -2);   // toward zero
  EXPECT_EQ(discs[1].x, 256);
  // Age 0 steps to 1, so this disc has radius 1.
  EXPECT_EQ(discs[1].x2, 1);
  for (const KitCall& t : CallsOf(KitOp::DrawText)) {
    EXPECT_EQ(t.text, "弾やー");
    EXPECT_EQ(t.x, 448);
    EXPECT_EQ(t.y, 240);
    EXPECT_EQ(t.color, PackColor(255, 255, 255));
  }
}

TEST_F(BulletDrawing, NoBulletsNoWarning) {
  // With no live bullet the pass issues no kit call at all, not even the warning.
  UpdateBullets();
  EXPECT_TRUE(KitTestCalls().empty());
}

TEST_F(BulletDrawing, EachExpiryPresentsItsOwnFlashFrame) {
  gLife = 1;
  gDamageFlashImage = 41;
  gBullets[2] = {100, 100, 0, 0, 99, 1};
  gBullets[9] = {200, 200, 0, 0, 99, 1};
  UpdateBullets();
  EXPECT_EQ(gLife, -1);
  std::vector<std::string> seen;
  for (const KitCall& c : KitTestCalls()) {
    if (c.op == KitOp::DrawImage)
      seen.push_back("flash " + std::to_string(c.handle) + "@" + std::to_string(c.x) + "," + std::to_string(c.y));
    if (c.op == KitOp::Present) seen.push_back("present");
    if (c.op == KitOp::DrawCircle) seen.push_back("disc " + std::to_string(c.x) + " r" + std::to_string(c.x2));
    if (c.op == KitOp::DrawText) seen.push_back("text");
  }
  // Each expiring bullet first draws the flash image at (0, 0) and presents it, then draws its
  // disc at radius 100 and its text, so two expiries give two presented frames.
  EXPECT_EQ(seen, (std::vector<std::string>{"flash 41@0,0", "present", "disc 100 r100", "text", "flash 41@0,0",
                                            "present", "disc 200 r100", "text"}));
  EXPECT_EQ(KitTestPresentedFrames(), 2);
}

TEST_F(BulletDrawing, FiveHundredLiveBullets) {
  // Every one of the kMaxBullets slots is live, so the extra shot is dropped, and slot 0 keeps x 0
  // rather than the enemy's 100 because its vx is 0. Ages i % 100 reach 99 in slots 99, 199, 299,
  // 399 and 499, so five expiries present five frames.
  for (int i = 0; i < kMaxBullets; i++) gBullets[i] = {double(i), 10.0, 0.0, 1.0, i % 100, 1};
  gEnemies[0].x = 100;
  gEnemies[0].y = 100;
  gEnemies[0].active = 1;
  FireEnemyBullet(0);
  UpdateBullets();
  EXPECT_EQ(CallsOf(KitOp::DrawCircle).size(), 500u);
  EXPECT_EQ(CallsOf(KitOp::Present).size(), 5u);  // the ones that were at age 99
  EXPECT_EQ(gBullets[0].x, 0.0);
}

}  // namespace

namespace {

// Whole stages played headless in a folder with just enough files to run.
class BulletsInPlay : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    std::string row;
    // Two maps of one all-zero row and a story with only its two header lines give no timetable
    // rows and no trigger tiles; TOPR.png and NUM2.png give the flash and the digits real handles.
    for (int i = 0; i < kMapColumns; i++) row += i + 1 < kMapColumns ? "0," : "0\n";
    for (const char* map : {"MAP/test3.txt", "MAP/test2.txt"}) dir_.Write(map, row);
    dir_.Write("DATA2/story.csv", "story\nheader\n");
    dir_.Write("DATA/TOPR.png", PngBytes(4, 4, 0xFFFF0000u));
    dir_.Write("DATA/NUM2.png", PngBytes(160, 32, 0xFFFFFF00u));
    chdir_ = std::make_unique<ScopedChdir>(dir_.path());
    gLife = 20;
  }
  void TearDown() override {
    // The present hook can capture test locals by reference, so it is cleared before they go out
    // of scope.
    KitTestOnPresent(nullptr);
    chdir_.reset();
    GameTest::TearDown();
  }
  // Counts draws of the damage-flash image at (0, 0), the draw each expiry makes before
  // presenting.
  static int FlashesDrawn() {
    int n = 0;
    for (const KitCall& c : CallsOf(KitOp::DrawImage)) n += c.handle == gDamageFlashImage && c.x == 0 && c.y == 0;
    return n;
  }

  TempDir dir_;
  std::unique_ptr<ScopedChdir> chdir_;
};

TEST_F(BulletsInPlay, LastLifePointsLostInOneFrameShowZeroOnTheGameOverScreen) {
  gLife = 1;
  gBullets[3] = {150.0, 150.0, 0.0, 0.0, 99, 1};
  gBullets[8] = {350.0, 150.0, 0.0, 0.0, 99, 1};
  int lifeAtGameOver = 99;
  // The hook reads gLife once a frame carrying the game-over text is presented, and presses Z so
  // the run can return.
  KitTestOnPresent([&](int) {
    for (const KitCall& c : CallsOf(KitOp::DrawText))
      if (c.text == "Game Over") {
        lifeAtGameOver = gLife;
        KitTestKey(kKeyZ, true);
      }
  });
  ASSERT_EQ(RunStage1(), kOutcomeGameOver);
  // The two expiries took gLife to -1, yet the game-over frame sees 0.
  EXPECT_EQ(lifeAtGameOver, 0);
  ASSERT_GT(gDamageFlashImage, 0);
  EXPECT_EQ(FlashesDrawn(), 2);
  // Two flashes and one game-over frame (a story without rows shows no loading frame).
  EXPECT_EQ(KitTestPresentedFrames(), 3);

  // The life number of the game-over frame: four digits, all 0, even though the bullets took
  // the count to -1.
  const auto& calls = KitTestCalls();
  size_t text = 0;
  while (text < calls.size() && !(calls[text].op == KitOp::DrawText && calls[text].text == "Game Over")) text++;
  ASSERT_LT(text, calls.size());
  size_t start = text;
  while (start > 0 && calls[start - 1].op != KitOp::Present) start--;
  std::vector<int> lifeDigits;
  for (size_t i = start; i < text; i++)
    if (calls[i].op == KitOp::DrawImageRotated && calls[i].y == 270) {
      EXPECT_EQ(calls[i].handle, gDigitImages[0]);
      lifeDigits.push_back(calls[i].x);
    }
  // Four digit cells 16 apart at y 270, from x 668 down to 620, each one digit 0.
  EXPECT_EQ(lifeDigits, (std::vector<int>{668, 652, 636, 620}));
}

TEST_F(BulletsInPlay, BulletInFlightAtAStageClearCostsLifeInTheNextStage) {
  KitTestOnPresent([](int) {
    if (gStageNumber == 1 && gFrameCount == 2) {
      gFrameCount = 9199;  // skip to the stage's last frames
      gBullets[0] = {200.0, 200.0, 0.0, 0.0, 97, 1};  // age 99 once the clear frame has run
    }
    if (gStageNumber == 2 && gFrameCount == 2) KitTestKey(kKeyEscape, true);
  });
  // The clear ends the first stage with the bullet one step short of expiry, still live and
  // costing nothing, so the next pass, in stage 2, is the one that retires it.
  ASSERT_EQ(RunStage1(), kOutcomeCleared);
  EXPECT_EQ(gBullets[0].active, 1);
  EXPECT_EQ(gBullets[0].age, 99);
  EXPECT_EQ(gLife, 20);
  EXPECT_EQ(FlashesDrawn(), 0);

  ASSERT_EQ(RunStage2(), kOutcomeQuit);
  EXPECT_EQ(gLife, 19);
  EXPECT_EQ(gBullets[0].active, 0);
  EXPECT_EQ(FlashesDrawn(), 1);
  EXPECT_EQ(gHudScale[5], 1.9) << "popped, then drawn once";
}

}  // namespace
