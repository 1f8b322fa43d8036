#include <cstring>

#include "support.h"

namespace {

class PlayerShots : public GameTest {
 protected:
  // One play frame of the buttons as the mouse step leaves them, then the shot step.
  void Frame(int buttons) {
    gPrevMouseButtons = gMouseButtons;
    gMouseButtons = buttons;
    UpdatePlayerShots();
  }
  int LiveShots() const {
    int n = 0;
    for (const PlayerShot& s : gShots) n += s.active;
    return n;
  }
  // A shot fired in this frame is live with age 1 after the step; older ones have retired.
  int FiredThisFrame() const {
    int n = 0;
    for (const PlayerShot& s : gShots) n += (s.active == 1 && s.age == 1);
    return n;
  }
};

TEST_F(PlayerShots, PressFiresOnceAtThePlayerPoint) {
  gPlayerX = 120;
  gPlayerY = 300;
  Frame(kMouseLeft);
  EXPECT_EQ(gShots[0].active, 1);
  EXPECT_EQ(gShots[0].x, 120);
  EXPECT_EQ(gShots[0].y, 300);
  EXPECT_EQ(gShots[0].age, 1);  // aged in the frame it was fired
  // Held: no new shot; the first one retires after its second frame.
  Frame(kMouseLeft);
  EXPECT_EQ(FiredThisFrame(), 0);
  Frame(kMouseLeft | kMouseRight);
  EXPECT_EQ(FiredThisFrame(), 0);
  EXPECT_EQ(gShots[0].active, 0);
  EXPECT_EQ(gShots[0].age, 2);
  // Released, then pressed again.
  Frame(0);
  Frame(kMouseLeft);
  EXPECT_EQ(gShots[0].active, 1);
  EXPECT_EQ(gShots[0].age, 1);
}

TEST_F(PlayerShots, OtherButtonsDoNotFire) {
  Frame(kMouseRight | kMouseMiddle);
  EXPECT_EQ(LiveShots(), 0);
}

TEST_F(PlayerShots, ButtonAlreadyDownAtStageStartFires) {
  gMouseButtons = 0;  // what the stage start leaves
  Frame(kMouseLeft);
  EXPECT_EQ(LiveShots(), 1);
}

TEST_F(PlayerShots, ShotTakesTheFirstFreeSlot) {
  gShots[0] = {10, 10, 1, 1};
  gShots[2] = {10, 10, 1, 1};
  gPlayerX = 200;
  Frame(kMouseLeft);
  EXPECT_EQ(gShots[1].active, 1);
  EXPECT_EQ(gShots[1].x, 200);
  EXPECT_EQ(gShots[0].active, 0);  // the old ones had their second frame
  EXPECT_EQ(gShots[2].active, 0);
}

TEST_F(PlayerShots, FullTableFiresNothing) {
  for (PlayerShot& s : gShots) s = {5, 6, 0, 1};
  gPlayerX = 300;
  Frame(kMouseLeft);
  for (const PlayerShot& s : gShots) {
    EXPECT_EQ(s.x, 5);
    EXPECT_EQ(s.age, 1);
  }
}

TEST_F(PlayerShots, AutoFireEveryThirdFrame) {
  gPoweredUp = 1;
  gAutoFireCounter = 0;
  // Held from the first powered-up frame: the counter goes 1, 2, 0, ...
  const int expectedCounter[] = {1, 2, 0, 1, 2, 0, 1};
  const bool expectedFire[] = {false, false, true, false, false, true, false};
  for (int f = 0; f < 7; f++) {
    Frame(kMouseLeft);
    EXPECT_EQ(gAutoFireCounter, expectedCounter[f]) << "frame " << f;
    EXPECT_EQ(FiredThisFrame(), expectedFire[f] ? 1 : 0) << "frame " << f;
  }
}

TEST_F(PlayerShots, AutoFirePhaseRunsWithoutTheButton) {
  gPoweredUp = 1;
  struct Case {
    int counterBefore;
    int framesUntilShot;  // pressing and holding from the next frame on
  };
  // Stepping to 1 gives the shot two frames later; stepping to 0 fires at once.
  for (Case c : {Case{0, 3}, Case{2, 1}, Case{1, 2}}) {
    std::memset(gShots, 0, sizeof gShots);
    gMouseButtons = 0;
    gAutoFireCounter = c.counterBefore;
    int frames = 0;
    do {
      Frame(kMouseLeft);
      frames++;
    } while (LiveShots() == 0 && frames < 5);
    EXPECT_EQ(frames, c.framesUntilShot) << "counter " << c.counterBefore;
  }
  // Idle powered-up frames step the counter too.
  gAutoFireCounter = 0;
  Frame(0);
  Frame(0);
  EXPECT_EQ(gAutoFireCounter, 2);
}

TEST_F(PlayerShots, PressAloneDoesNotFireWhenPoweredUp) {
  gPoweredUp = 1;
  gAutoFireCounter = 0;
  Frame(kMouseLeft);  // counter 1
  EXPECT_EQ(LiveShots(), 0);
}

}  // namespace
