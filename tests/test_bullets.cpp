#include <cstring>

#include "support.h"

namespace {

class Bullets : public GameTest {
 protected:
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
  EXPECT_EQ(gLife, -1);
  EXPECT_EQ(gHudScale[5], 2.0);
  EXPECT_EQ(gBullets[2].active, 0);
  EXPECT_EQ(gBullets[9].active, 0);
  EXPECT_EQ(gBullets[10].active, 1);
}

}  // namespace
