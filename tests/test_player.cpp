// The mouse and the shots: the player point, presses and auto-fire, the shot's life and its
// beams, in the back buffer and in a real window.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "real_game.h"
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

namespace {

class Mouse : public GameTest {
 protected:
  // One play frame's mouse and shot steps after the scripted input has been pumped.
  static void PlayFrame() {
    PumpMessages();
    UpdatePlayerFromMouse();
    UpdatePlayerShots();
  }
};

TEST_F(Mouse, PlayerFollowsTheCursorInsideTheRectangleOnly) {
  struct Case {
    int x, y;
    bool moves;
  };
  const Case cases[] = {
      {80, 200, true},   {440, 200, true},  {200, 31, true},   {200, 481, true},
      {80, 31, true},    {440, 481, true},  {79, 200, false},  {441, 200, false},
      {200, 30, false},  {200, 482, false}, {-10, -10, false}, {900, 600, false},
  };
  for (const Case& c : cases) {
    gPlayerX = 174;
    gPlayerY = 400;
    KitTestSetCursor(c.x, c.y);
    PumpMessages();
    UpdatePlayerFromMouse();
    SCOPED_TRACE(testing::Message() << "cursor " << c.x << "," << c.y);
    EXPECT_EQ(gMouseX, c.x);
    EXPECT_EQ(gMouseY, c.y);
    EXPECT_EQ(gPlayerX, c.moves ? c.x : 174);
    EXPECT_EQ(gPlayerY, c.moves ? c.y : 400);
  }
}

TEST_F(Mouse, ClickOutsideFiresAtTheLastAcceptedPoint) {
  gShotImage = 77;
  gShotSound = 5;
  KitTestSetCursor(200, 300);
  PlayFrame();
  KitTestSetCursor(600, 300);
  KitTestClick(kMouseLeft);
  KitTestClearCalls();
  PlayFrame();
  EXPECT_EQ(gPlayerX, 200);
  EXPECT_EQ(gShots[0].x, 200);
  EXPECT_EQ(gShots[0].y, 300);

  const auto sounds = CallsOf(KitOp::StartSound);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].handle, 5);
  EXPECT_EQ(sounds[0].type, kPlayOnce);
  const auto images = CallsOf(KitOp::DrawImage);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].handle, 77);
  EXPECT_EQ(images[0].x, 192);
  EXPECT_EQ(images[0].y, 292);
  EXPECT_EQ(images[0].type, 1);
  const auto beams = CallsOf(KitOp::DrawSegment);
  ASSERT_EQ(beams.size(), 2u);
  const int fromX[] = {64, 448};
  for (int k = 0; k < 2; k++) {
    EXPECT_EQ(beams[k].x, fromX[k]);
    EXPECT_EQ(beams[k].y, 450);
    EXPECT_EQ(beams[k].x2, 200);
    EXPECT_EQ(beams[k].y2, 300);
    EXPECT_EQ(beams[k].color, PackColor(255, 255, 255));
    EXPECT_EQ(beams[k].type, 1);
  }
  // Shot image, then its two beams.
  const auto& calls = KitTestCalls();
  std::vector<KitOp> drawn;
  for (const KitCall& c : calls)
    if (c.op == KitOp::DrawImage || c.op == KitOp::DrawSegment) drawn.push_back(c.op);
  EXPECT_EQ(drawn, (std::vector<KitOp>{KitOp::DrawImage, KitOp::DrawSegment, KitOp::DrawSegment}));
}

TEST_F(Mouse, HeldButtonFiresOnceAndAShortClickStillCounts) {
  KitTestSetCursor(200, 300);
  KitTestMouse(kMouseLeft, true);
  for (int f = 0; f < 4; f++) PlayFrame();
  EXPECT_EQ(CallsOf(KitOp::StartSound).size(), 1u);
  KitTestMouse(kMouseLeft, false);
  PlayFrame();
  KitTestClick(kMouseLeft);  // pressed and released between two frames
  PlayFrame();
  PlayFrame();
  EXPECT_EQ(CallsOf(KitOp::StartSound).size(), 2u);
}

TEST_F(Mouse, MissedShotShowsTwoFramesWithBeamsFollowingThePlayer) {
  KitTestSetCursor(200, 300);
  KitTestClick(kMouseLeft);
  PlayFrame();
  KitTestSetCursor(250, 350);
  KitTestClearCalls();
  PlayFrame();
  const auto images = CallsOf(KitOp::DrawImage);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].x, 192);  // the shot stays where it was fired
  EXPECT_EQ(images[0].y, 292);
  const auto beams = CallsOf(KitOp::DrawSegment);
  ASSERT_EQ(beams.size(), 2u);
  for (const KitCall& b : beams) {
    EXPECT_EQ(b.x2, 250);
    EXPECT_EQ(b.y2, 350);
  }
  KitTestClearCalls();
  PlayFrame();
  EXPECT_TRUE(CallsOf(KitOp::DrawImage).empty());
  EXPECT_TRUE(CallsOf(KitOp::DrawSegment).empty());
}

TEST_F(Mouse, ShotThatHitsShowsOneFrame) {
  gEnemies[0].x = 200;
  gEnemies[0].y = 300;
  gEnemies[0].hp = 5;
  gEnemies[0].active = 1;
  KitTestSetCursor(200, 300);
  KitTestClick(kMouseLeft);
  PlayFrame();
  HitTestShotsVsEnemies();
  EXPECT_EQ(gEnemies[0].hp, 4);
  KitTestClearCalls();
  PlayFrame();
  EXPECT_TRUE(CallsOf(KitOp::DrawImage).empty());
  EXPECT_TRUE(CallsOf(KitOp::DrawSegment).empty());
}

TEST_F(Mouse, TwoLiveShotsDrawTheBeamsTwice) {
  gShots[0] = {100, 100, 0, 1};
  gShots[1] = {150, 150, 0, 1};
  gPlayerX = 300;
  gPlayerY = 200;
  UpdatePlayerShots();
  std::vector<KitOp> drawn;
  for (const KitCall& c : KitTestCalls())
    if (c.op == KitOp::DrawImage || c.op == KitOp::DrawSegment) drawn.push_back(c.op);
  EXPECT_EQ(drawn, (std::vector<KitOp>{KitOp::DrawImage, KitOp::DrawSegment, KitOp::DrawSegment,
                                       KitOp::DrawImage, KitOp::DrawSegment, KitOp::DrawSegment}));
}

TEST_F(Mouse, BeamsReachThePlayerPointInTheBackBuffer) {
  gShots[0] = {300, 200, 0, 1};
  gPlayerX = 300;
  gPlayerY = 200;
  UpdatePlayerShots();
  for (auto [x, y] : {std::pair{64, 450}, std::pair{448, 450}, std::pair{300, 200}})
    EXPECT_EQ(KitTestPixel(x, y) & 0xFFFFFFu, 0xFFFFFFu) << x << "," << y;
  EXPECT_EQ(KitTestPixel(300, 450) & 0xFFFFFFu, 0u);
}

}  // namespace

namespace {

// The real program in a real X window: Xvfb keeps its screen in a file, so the test can watch the
// pixels while xdotool moves and clicks the real pointer. A shot's beams stand for two frames, so
// the clicks go on until the test has seen them.
TEST(RealWindow, ClickDrawsBothBeamsToThePoint) {
  ASSERT_EQ(std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null"), 0)
      << "Xvfb and xdotool are needed (make deps-test)";
  TempDir data;
  data.Write("DATA2/story.csv", "story\nheader\n");
  data.Write("MAP/test3.txt", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n");
  RealGame game(data.path());
  ASSERT_TRUE(game.Start()) << "no window from the game\n" << game.Report();
  game.MoveTo(200, 300);

  // Z leaves the title once its prompt is up; in the stage it does nothing, so it goes on with
  // the clicks until the beams are seen.
  std::atomic<bool> seen = false;
  std::thread clicker([&] {
    const auto deadline = std::chrono::steady_clock::now() + kRealWindowPatience;
    while (!seen && !game.Exited() && std::chrono::steady_clock::now() < deadline) {
      game.Xdo("key z click 1");
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
  });

  // Both beams and their meeting point, on the lines as the kit draws them, in one frame.
  const std::pair<int, int> beamPixels[] = {{64, 450}, {132, 375}, {448, 450}, {324, 375}, {200, 300}};
  bool offBeamDark = false;
  const auto deadline = std::chrono::steady_clock::now() + kRealWindowPatience;
  while (!seen && !game.Exited() && std::chrono::steady_clock::now() < deadline) {
    bool all = true;
    for (auto [x, y] : beamPixels) all = all && game.Pixel(x, y) == 0xFFFFFFu;
    // Nothing else in the field is white: a pixel off the beams stays dark.
    if (all) offBeamDark = game.Pixel(300, 450) != 0xFFFFFFu;
    seen = all;
    if (!all) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  clicker.join();
  EXPECT_TRUE(seen) << "both beams from a real click\n" << game.Report();
  EXPECT_TRUE(offBeamDark);
}

}  // namespace
