// Map enemies: placement from templates, drawing, freeing, and their explosions.
#include <cstring>

#include "support.h"

namespace {

StoryRow Template(int id, int kind, int hp, int imageKind, int size) {
  StoryRow r{};
  r.time = id;
  r.kind = kind;
  r.hp = hp;
  r.imageKind = imageKind;
  r.size = size;
  return r;
}

}  // namespace

class MapEnemies : public GameTest {};

TEST_F(MapEnemies, EveryTemplateRowWithTheIdPlacesOne) {
  gStory[3] = Template(10001, 100, 4, 105, 48);
  gStory[7] = Template(10000, 100, 9, 101, 32);  // another tile's template
  gStory[9000] = Template(10001, 100, 6, 110, 64);
  gHudScale[3] = 1.0;
  SpawnMapEnemy(10001, 12, -64);
  EXPECT_EQ(gSpawnCount, 2);
  EXPECT_EQ(gHudScale[3], 2.0);
  const MapEnemy& a = gMapEnemies[0];
  const MapEnemy& b = gMapEnemies[1];
  EXPECT_EQ((std::vector<int>{a.kind, a.hp, a.col, a.y, a.imageKind, a.size, a.state}),
            (std::vector<int>{100, 4, 12, -64, 105, 48, 1}));
  EXPECT_EQ((std::vector<int>{b.kind, b.hp, b.col, b.y, b.imageKind, b.size, b.state}),
            (std::vector<int>{100, 6, 12, -64, 110, 64, 1}));
  EXPECT_EQ(gMapEnemies[2].state, 0);

  // An id with no template places nothing.
  SpawnMapEnemy(10002, 3, -64);
  EXPECT_EQ(gSpawnCount, 2);
  EXPECT_EQ(gMapEnemies[2].state, 0);
}

TEST_F(MapEnemies, ATemplateOfAnotherKindStaysAboveTheScreenAndFillsTheTable) {
  gStory[0] = Template(10000, 1, 1, 101, 32);
  for (int pass = 0; pass < kMaxMapEnemies; pass++) {
    SpawnMapEnemy(10000, 4, -64);
    DrawMapEnemies();
  }
  EXPECT_EQ(gSpawnCount, kMaxMapEnemies);
  for (const MapEnemy& m : gMapEnemies) ASSERT_EQ(m.state, 1);
  EXPECT_EQ(gMapEnemies[kMaxMapEnemies - 1].y, -64);

  // Full: the next pass of the tile places nothing and pops nothing.
  gHudScale[3] = 1.0;
  SpawnMapEnemy(10000, 4, -64);
  EXPECT_EQ(gSpawnCount, kMaxMapEnemies);
  EXPECT_EQ(gHudScale[3], 1.0);

  // A freed slot is taken again first.
  gMapEnemies[17].state = 0;
  SpawnMapEnemy(10000, 6, -64);
  EXPECT_EQ(gMapEnemies[17].col, 6);
}

TEST_F(MapEnemies, DrawnByImageKindAndWrecksBySize) {
  gMapEnemyImage101 = KitTestMakeImage(32, 32, 0xFF100000u);
  gMapEnemyImage105 = KitTestMakeImage(32, 32, 0xFF200000u);
  gMapEnemyImage110 = KitTestMakeImage(64, 64, 0xFF300000u);
  gWreckImageSmall = KitTestMakeImage(32, 32, 0xFF400000u);
  gWreckImageLarge = KitTestMakeImage(64, 64, 0xFF500000u);
  gPlayerX = 440;
  struct Case {
    int state, imageKind, size;
    int image;  // -1: not drawn
  } cases[] = {
      {1, 101, 32, gMapEnemyImage101}, {1, 105, 32, gMapEnemyImage105}, {1, 110, 64, gMapEnemyImage110},
      {1, 102, 32, -1},                {2, 101, 32, gWreckImageSmall},  {2, 101, -4, gWreckImageSmall},
      {2, 101, 33, gWreckImageLarge},  {2, 101, 64, gWreckImageLarge},  {2, 101, 65, -1},
      {0, 101, 32, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << ", image kind " << c.imageKind << ", size "
                                    << c.size);
    gMapEnemies[4] = MapEnemy{100, 1, 1, 120, c.imageKind, c.size, c.state};
    KitTestClearCalls();
    DrawMapEnemies();
    const std::vector<KitCall> draws = CallsOf(KitOp::DrawImage);
    if (c.image == -1) {
      EXPECT_TRUE(draws.empty());
      continue;
    }
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].handle, c.image);
    EXPECT_EQ(draws[0].x, -31);  // the tiles' parallax: column 1 at player x 440
    EXPECT_EQ(draws[0].y, 120);
  }
}

TEST_F(MapEnemies, ScrolledMapEnemiesAreFreedOnceTheyReachY500) {
  struct Case {
    int state, y, stateAfter;
  } cases[] = {
      {1, 499, 1}, {1, 500, 0}, {2, 499, 2}, {2, 500, 0}, {2, 650, 0}, {1, -64, 1},
  };
  gMapEnemyImage101 = KitTestMakeImage(32, 32, 0xFF100000u);
  gWreckImageSmall = KitTestMakeImage(32, 32, 0xFF400000u);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " at y " << c.y);
    gMapEnemies[0] = MapEnemy{100, 1, 3, c.y, 101, 32, c.state};
    KitTestClearCalls();
    DrawMapEnemies();
    EXPECT_EQ(gMapEnemies[0].state, c.stateAfter);
    // Drawn in the pass that frees it, too.
    ASSERT_EQ(CallsOf(KitOp::DrawImage).size(), 1u);
    EXPECT_EQ(CallsOf(KitOp::DrawImage)[0].y, c.y);
  }
  gMapEnemies[0] = MapEnemy{100, 1, 3, 499, 101, 32, 2};
  ScrollMapEnemy(0);
  EXPECT_EQ(gMapEnemies[0].y, 500);
}

TEST_F(MapEnemies, AMapExplosionBurstsAroundTheMiddleOfTheMapEnemy) {
  struct Case {
    int size, jitter, y;
  } cases[] = {
      {32, -5, 179}, {32, 5, 189}, {-5, -5, 197}, {-5, 5, 207}, {64, 0, 168},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << " jitter " << c.jitter);
    std::memset(gMapExplosions, 0, sizeof gMapExplosions);
    gMapExplosions[0].active = 1;
    gMapEnemies[2] = MapEnemy{100, 0, 11, 200, 101, c.size, 1};
    ASSERT_TRUE(PrimeRandom({RawFor(-5, 5, c.jitter)}));
    SpawnMapExplosion(2, c.size);
    const MapExplosion& e = gMapExplosions[1];
    EXPECT_EQ(e.active, 1);
    EXPECT_EQ(e.col, 11.0);
    EXPECT_EQ(e.y, c.y);
    EXPECT_EQ(e.size, c.size);
    EXPECT_EQ(e.counter, 0);
    EXPECT_EQ(e.frame, 0);
  }
}

TEST_F(MapEnemies, NoFreeMapExplosionDrawsNoRandomNumber) {
  for (MapExplosion& e : gMapExplosions) e.active = 1;
  gMapEnemies[0] = MapEnemy{100, 0, 1, 200, 101, 32, 1};
  const std::uint32_t before = GetRandomState();
  SpawnMapExplosion(0, 32);
  EXPECT_EQ(GetRandomState(), before);
}
