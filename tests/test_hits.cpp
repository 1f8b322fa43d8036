/*
 * Drives HitTestShotsVsEnemies over enemies, map enemies and shots placed straight into the global
 * tables, then reads back what one pass changed: hit points, shot flags, score, hit count, the HUD
 * pop scales, the spark and explosion tables and the random state. Looping tests call
 * ResetGameState at the top of each case, so score, counts and effects start from zero every time.
 * The expected values pin down the box edges, the order of the random draws, which slots take part
 * and how the score saturates.
 */
#include <climits>

#include "support.h"

namespace {

class Hits : public GameTest {
 protected:
  // Overwrites the whole slot with a default Enemy before setting fields, so nothing from an
  // earlier case survives. With size 32 the box runs from centre - 16 to centre + 32, as the first
  // test shows.
  static Enemy& PlaceEnemy(int index, double x, double y, int hp) {
    Enemy& e = gEnemies[index];
    e = Enemy{};
    e.kind = 1;
    e.x = x;
    e.y = y;
    e.hp = hp;
    e.size = 32;
    e.active = 1;
    return e;
  }
  // Built by aggregate order, so a change to MapEnemy's field order would silently move these
  // values. A later test sets state to 2 to make a wreck.
  static MapEnemy& PlaceMapEnemy(int index, int col, int y, int size, int hp) {
    MapEnemy& m = gMapEnemies[index];
    m = MapEnemy{100, hp, col, y, 101, size, 1};
    return m;
  }
  // The last field marks the shot live; the pass only looks at live shots.
  static void Shoot(int index, int x, int y) { gShots[index] = {x, y, 1, 1}; }
  // Sums the active flags, so the count is right only while active holds 0 or 1.
  static int Live(const Effect* table, int n) {
    int live = 0;
    for (int i = 0; i < n; i++) live += table[i].active;
    return live;
  }
};

TEST_F(Hits, EnemyBoxIsInclusive) {
  struct Case {
    int x, y;
    bool hit;
  };
  // For a centre of 100 and size 32 the box is 100 - 16 = 84 to 100 + 32 = 132 on both axes, both
  // ends included; 83 and 133 are one pixel outside.
  const Case cases[] = {
      {84, 84, true},    {132, 132, true},  {84, 132, true},   {132, 84, true},
      {100, 100, true},  {83, 100, false},  {133, 100, false}, {100, 83, false},
      {100, 133, false}, {83, 83, false},   {133, 133, false},
  };
  for (const Case& c : cases) {
    ResetGameState();
    PlaceEnemy(7, 100.0, 100.0, 5);
    Shoot(3, c.x, c.y);
    HitTestShotsVsEnemies();
    SCOPED_TRACE(testing::Message() << "shot at " << c.x << "," << c.y);
    // A hit that leaves hp above zero costs one point, retires the shot, adds 300, pops HUD slots
    // 0 and 2 and lights one spark, but explodes nothing.
    EXPECT_EQ(gEnemies[7].hp, c.hit ? 4 : 5);
    EXPECT_EQ(gShots[3].active, c.hit ? 0 : 1);
    EXPECT_EQ(gScore, c.hit ? 300 : 0);
    EXPECT_EQ(gHitCount, c.hit ? 1 : 0);
    EXPECT_EQ(gHudScale[0], c.hit ? 2.0 : 0.0);
    EXPECT_EQ(gHudScale[2], c.hit ? 2.0 : 0.0);
    EXPECT_EQ(gHudScale[1], 0.0);
    EXPECT_EQ(Live(gHitSparks, kMaxHitSparks), c.hit ? 1 : 0);
    EXPECT_EQ(gEnemies[7].active, 1);
    EXPECT_EQ(Live(gExplosions, kMaxExplosions), 0);
  }
}

TEST_F(Hits, FractionalEnemyPositionIsComparedExactly) {
  PlaceEnemy(0, 100.5, 100.0, 5);
  Shoot(0, 84, 100);  // 100.5 - 16 = 84.5 > 84
  Shoot(1, 132, 100);
  HitTestShotsVsEnemies();
  EXPECT_EQ(gShots[0].active, 1);
  EXPECT_EQ(gShots[1].active, 0);
  // Shot 1 at 132 is inside, because the right edge is 100.5 + 32 = 132.5; only one hit lands, so
  // hp is 4.
  EXPECT_EQ(gEnemies[0].hp, 4);
}

// Enemy 4's box is 189..237 by 179..227 and enemy 9's is 174..222 by 194..242, so (200, 200) lies
// in all three. The shot keeps being tested after its first hit, even though it is already
// retired.
TEST_F(Hits, OneShotDestroysThreeOverlappingEnemies) {
  PlaceEnemy(0, 200.0, 200.0, 1);
  PlaceEnemy(4, 205.0, 195.0, 1);
  PlaceEnemy(9, 190.0, 210.0, 1);
  PlaceEnemy(10, 400.0, 400.0, 1);  // elsewhere
  gScore = 1000;
  gHitSound = 12;
  Shoot(0, 200, 200);
  HitTestShotsVsEnemies();
  const auto sounds = CallsOf(KitOp::StartSound);
  ASSERT_EQ(sounds.size(), 6u);  // a hit and a kill for each
  for (const KitCall& c : sounds) {
    EXPECT_EQ(c.handle, 12);
    EXPECT_EQ(c.type, kPlayOnce);
  }
  // 1000 + 3 × 300.
  EXPECT_EQ(gScore, 1900);
  EXPECT_EQ(gHitCount, 3);
  EXPECT_EQ(Live(gHitSparks, kMaxHitSparks), 3);
  EXPECT_EQ(Live(gExplosions, kMaxExplosions), 3);
  EXPECT_EQ(gEnemies[0].active, 0);
  EXPECT_EQ(gEnemies[4].active, 0);
  EXPECT_EQ(gEnemies[9].active, 0);
  EXPECT_EQ(gEnemies[10].active, 1);
  EXPECT_EQ(gShots[0].active, 0);
}

TEST_F(Hits, EveryLiveShotIsTestedAndOnlyLiveOnes) {
  PlaceEnemy(0, 200.0, 200.0, 10);
  Shoot(2, 200, 200);
  Shoot(5, 201, 201);
  gShots[6] = {200, 200, 2, 0};  // a retired shot
  HitTestShotsVsEnemies();
  // Shots 2 and 5 land one hit each, 10 - 2 = 8 and 2 × 300 = 600; the retired shot at the same
  // spot adds nothing.
  EXPECT_EQ(gEnemies[0].hp, 8);
  EXPECT_EQ(gScore, 600);
}

TEST_F(Hits, HitPointsAtZeroOrBelowDestroyOnTheFirstHit) {
  for (int hp : {2, 1, 0, -5, INT_MIN}) {
    ResetGameState();
    PlaceEnemy(3, 150.0, 150.0, hp);
    Shoot(0, 150, 150);
    HitTestShotsVsEnemies();
    SCOPED_TRACE(hp);
    // A hit at 1 hp or less destroys the enemy, and the score still rises by 300. INT_MIN is left
    // as it is rather than decremented.
    const bool destroyed = hp <= 1;
    EXPECT_EQ(gEnemies[3].active, destroyed ? 0 : 1);
    EXPECT_EQ(Live(gExplosions, kMaxExplosions), destroyed ? 1 : 0);
    EXPECT_EQ(gScore, 300);
    if (hp > INT_MIN) {
      EXPECT_EQ(gEnemies[3].hp, hp - 1);
    } else {
      EXPECT_EQ(gEnemies[3].hp, INT_MIN);  // no wrap to a large positive count
    }
  }
}

TEST_F(Hits, RandomValuesGoSparkThenExplosionInHitOrder) {
  // Two enemies, the first destroyed: spark x, spark y, explosion x, explosion y, then the
  // second enemy's spark x and y.
  Enemy& a = PlaceEnemy(0, 200.0, 200.0, 1);
  a.size = 40;
  PlaceEnemy(1, 210.0, 210.0, 3);
  Shoot(4, 205, 206);
  // Saves the generator, draws six RandomRange(-5, 5) values as the pass will, then rewinds so the
  // pass sees the same sequence.
  const std::uint32_t start = GetRandomState();
  int v[6];
  for (int& x : v) x = RandomRange(-5, 5);
  SetRandomState(start);
  HitTestShotsVsEnemies();
  EXPECT_EQ(gHitSparks[0].x, 205 + v[0]);
  EXPECT_EQ(gHitSparks[0].y, 206 + v[1]);
  // The explosion sits at the centre minus half the size (40 / 2 = 20) minus 48, plus its jitter.
  EXPECT_DOUBLE_EQ(gExplosions[0].x, v[2] + (200.0 - 20 - 48));
  EXPECT_DOUBLE_EQ(gExplosions[0].y, v[3] + (200.0 - 20 - 48));
  EXPECT_EQ(gHitSparks[1].x, 205 + v[4]);
  EXPECT_EQ(gHitSparks[1].y, 206 + v[5]);
  // Only two sparks: the second enemy survives, so it makes no explosion.
  EXPECT_EQ(gHitSparks[2].active, 0);
}

TEST_F(Hits, FullEffectTablesDoNotStopTheHit) {
  for (Effect& e : gHitSparks) e.active = 1;
  for (Effect& e : gExplosions) e.active = 1;
  PlaceEnemy(0, 200.0, 200.0, 1);
  const std::uint32_t start = GetRandomState();
  Shoot(0, 200, 200);
  HitTestShotsVsEnemies();
  EXPECT_EQ(gEnemies[0].active, 0);
  EXPECT_EQ(gScore, 300);
  EXPECT_EQ(gHitCount, 1);
  // Every effect slot is busy, yet the hit still counts, and the random state does not move.
  EXPECT_EQ(GetRandomState(), start);
}

TEST_F(Hits, MapEnemyColumnsAtPlayerX200) {
  gPlayerX = 200;
  struct Case {
    int col;
    bool hit;
  };
  // Column 5's box is 165.69..213.69 at this player x, and each further column is 32 pixels to the
  // right. Only columns 5 and 6 contain x 200; in y, 280 - 16 = 264 to 312 contains 300.
  for (Case c : {Case{4, false}, Case{5, true}, Case{6, true}, Case{7, false}}) {
    ResetGameState();
    gPlayerX = 200;
    PlaceMapEnemy(11, c.col, 280, 32, 3);
    Shoot(0, 200, 300);
    HitTestShotsVsEnemies();
    SCOPED_TRACE(c.col);
    EXPECT_EQ(gMapEnemies[11].hp, c.hit ? 2 : 3);
    EXPECT_EQ(gScore, c.hit ? 300 : 0);
    EXPECT_EQ(gHitCount, c.hit ? 1 : 0);
    EXPECT_EQ(gHudScale[2], c.hit ? 2.0 : 0.0);
    EXPECT_EQ(Live(gHitSparks, kMaxHitSparks), c.hit ? 1 : 0);
  }
}

TEST_F(Hits, MapEnemyBoxEdges) {
  // Column 5 at player x 200: the box runs from 160 - 72.306... + 78 = 165.69 to 213.69 in x,
  // and from y - 16 to y + size.
  struct Case {
    int shotX, shotY, mapY, size;
    bool hit;
  };
  // Left edge 165 misses and 166 hits; right edge 213 hits and 214 misses until size 33 moves the
  // edge to 214.69. In y, 284 = 300 - 16 and 332 = 300 + 32. Size 0 still leaves 165.69..181.69, a
  // negative size leaves an empty box, and INT_MAX does not wrap.
  const Case cases[] = {
      {165, 300, 300, 32, false}, {166, 300, 300, 32, true},  {213, 300, 300, 32, true},
      {214, 300, 300, 32, false}, {214, 300, 300, 33, true},
      {200, 284, 300, 32, true},  {200, 283, 300, 32, false}, {200, 332, 300, 32, true},
      {200, 333, 300, 32, false}, {200, 333, 300, 33, true},  {180, 300, 300, 0, true},
      {200, 300, 300, -20, false}, {200, 300, 300, INT_MAX, true},
  };
  for (const Case& c : cases) {
    ResetGameState();
    gPlayerX = 200;
    PlaceMapEnemy(0, 5, c.mapY, c.size, 9);
    Shoot(0, c.shotX, c.shotY);
    HitTestShotsVsEnemies();
    SCOPED_TRACE(testing::Message() << c.shotX << "," << c.shotY << " size " << c.size);
    EXPECT_EQ(gMapEnemies[0].hp, c.hit ? 8 : 9);
  }
}

TEST_F(Hits, MapShiftIsNotTruncated) {
  // Column 0 of a size-32 map enemy: the box runs from 78 - shift to 126 - shift. At player
  // x 81 the shift is 29.28..., at 83 it is 30.007...; a whole-pixel shift would let the right
  // edge reach one pixel further.
  struct Case {
    int playerX, shotX;
    bool hit;
  };
  // At 81 the box is 48.72..96.72, so 49 and 96 are the outermost hits; at 83 it is 47.99..95.99,
  // so 48 and 95.
  const Case cases[] = {
      {81, 48, false}, {81, 49, true}, {81, 96, true}, {81, 97, false},
      {83, 47, false}, {83, 48, true}, {83, 95, true}, {83, 96, false},
  };
  for (const Case& c : cases) {
    ResetGameState();
    gPlayerX = c.playerX;
    PlaceMapEnemy(0, 0, 100, 32, 9);
    Shoot(0, c.shotX, 110);
    HitTestShotsVsEnemies();
    SCOPED_TRACE(testing::Message() << "player " << c.playerX << " shot " << c.shotX);
    EXPECT_EQ(gMapEnemies[0].hp, c.hit ? 8 : 9);
  }
}

TEST_F(Hits, DestroyedMapEnemyBecomesAWreckAndWrecksAreNeverHit) {
  gPlayerX = 200;
  PlaceMapEnemy(0, 5, 280, 32, 1);
  PlaceMapEnemy(1, 6, 280, 32, 4).state = 2;
  Shoot(0, 200, 300);
  HitTestShotsVsEnemies();
  // The kill turns the map enemy into a wreck, state 2, at hp 0; the wreck in column 6 keeps its 4
  // hp.
  EXPECT_EQ(gMapEnemies[0].state, 2);
  EXPECT_EQ(gMapEnemies[0].hp, 0);
  EXPECT_EQ(gMapEnemies[1].hp, 4);
  EXPECT_EQ(gScore, 300);
  // A second shot over the new wreck does nothing.
  Shoot(1, 200, 300);
  HitTestShotsVsEnemies();
  EXPECT_EQ(gMapEnemies[0].hp, 0);
  EXPECT_EQ(gScore, 300);
}

TEST_F(Hits, DestroyedMapEnemyExplodesAfterItsSpark) {
  // One shot kills an enemy and then a map enemy: spark x, y, explosion x, y, then the map
  // enemy's spark x, y and its explosion's one jitter.
  gPlayerX = 200;
  gHitSound = 3;
  PlaceEnemy(0, 200.0, 300.0, 1);
  PlaceMapEnemy(6, 5, 280, 40, 1);
  Shoot(0, 200, 300);
  const std::uint32_t start = GetRandomState();
  int v[7];
  for (int& x : v) x = RandomRange(-5, 5);
  SetRandomState(start);
  HitTestShotsVsEnemies();
  EXPECT_EQ(gHitSparks[1].x, 200 + v[4]);
  EXPECT_EQ(gHitSparks[1].y, 300 + v[5]);
  const MapExplosion& boom = gMapExplosions[0];
  EXPECT_EQ(boom.active, 1);
  EXPECT_EQ(boom.col, 5.0);
  EXPECT_EQ(boom.size, 40);
  // The map explosion keeps column 5.0 unjittered. Its y is the map y minus half its size 40, plus
  // the seventh draw.
  EXPECT_EQ(boom.y, v[6] + 280 - 20);
  EXPECT_EQ(gMapEnemies[6].state, 2);
  // A hit sound and a kill sound for each of the two targets.
  EXPECT_EQ(CallsOf(KitOp::StartSound).size(), 4u);
}

TEST_F(Hits, ShotThatHitAnEnemyGoesOnToTheMapEnemies) {
  gPlayerX = 200;
  PlaceEnemy(0, 200.0, 300.0, 1);
  PlaceMapEnemy(0, 5, 280, 32, 3);
  Shoot(0, 200, 300);
  HitTestShotsVsEnemies();
  EXPECT_EQ(gEnemies[0].active, 0);
  EXPECT_EQ(gMapEnemies[0].hp, 2);
  EXPECT_EQ(gScore, 600);
  // Enemies are tested first, and the same shot then goes on through the map enemy table.
  EXPECT_EQ(gHitCount, 2);
  EXPECT_EQ(Live(gHitSparks, kMaxHitSparks), 2);
  EXPECT_EQ(gShots[0].active, 0);
}

// Enemies of huge hit points can be hit for ever: the score stops at the int maximum, and
// everything else about the hit goes on as usual.
TEST_F(Hits, ScoreStopsAtTheIntMaximum) {
  // Three hits add 900, so INT_MAX - 901 ends at INT_MAX - 1 and anything closer stops at INT_MAX.
  struct Case {
    int before, after;  // three hits: two enemies and a map enemy
  } cases[] = {
      {INT_MAX - 901, INT_MAX - 1},
      {INT_MAX - 900, INT_MAX},
      {INT_MAX - 899, INT_MAX},
      {INT_MAX - 1, INT_MAX},
      {INT_MAX, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    ResetGameState();
    gPlayerX = 200;
    PlaceEnemy(0, 200.0, 300.0, INT_MAX);
    PlaceEnemy(1, 201.0, 301.0, INT_MAX);
    PlaceMapEnemy(0, 5, 280, 32, INT_MAX);
    gScore = c.before;
    Shoot(0, 200, 300);
    HitTestShotsVsEnemies();
    EXPECT_EQ(gScore, c.after);
    EXPECT_EQ(gHitCount, 3);
    // Enemy 1 at (201, 301) also contains the shot, so it is hit once too.
    EXPECT_EQ(gEnemies[1].hp, INT_MAX - 1);
    EXPECT_EQ(gMapEnemies[0].hp, INT_MAX - 1);
    // The score slot still pops when the score can no longer grow.
    EXPECT_EQ(gHudScale[kHudScore], 2.0);
  }
}

}  // namespace
