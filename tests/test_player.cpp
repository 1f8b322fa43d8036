#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support.h"
#include "xvfb_screen.h"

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

// The real program in a real X window: Xvfb keeps its screen in a file (-fbdir), so the test
// can watch the pixels while xdotool moves and clicks the real pointer.
constexpr const char* kSessionScript = R"sh(#!/bin/sh
# Runs inside xvfb-run, from the folder that holds the game's files; $1 is the game.
cd "$(dirname "$0")"
env -u SDL_VIDEODRIVER "$1" > game.log 2>&1 &
game=$!
win=$(xdotool search --sync --name '^Velkorand$' | head -n 1)
xdotool getwindowgeometry --shell "$win" > geometry.tmp && mv geometry.tmp geometry
xdotool windowfocus --sync "$win"
. ./geometry
xdotool mousemove --sync $((X + 200)) $((Y + 300))
# Z leaves the title once its prompt is up; in the stage it does nothing, so keep pressing it
# and clicking until the test has seen what it waits for.
i=0
while [ ! -e done ] && [ $i -lt 100 ]; do
  xdotool key z click 1
  sleep 0.25
  i=$((i + 1))
done
kill $game
wait $game
)sh";

TEST(RealWindow, ClickDrawsBothBeamsToThePoint) {
  ASSERT_EQ(std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null"), 0)
      << "xvfb-run and xdotool are needed (make deps-test)";
  TempDir dir;
  dir.Write("DATA2/story.csv", "story\nheader\n");
  dir.Write("MAP/test3.txt", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n");
  dir.Write("session.sh", kSessionScript);
  std::filesystem::create_directories(dir.path() + "/fb");
  const std::string command = "xvfb-run -a -s '-screen 0 1024x768x24 -fbdir " + dir.path() + "/fb' sh " +
                              dir.path() + "/session.sh " + VELKORAND_BINARY + " > " + dir.path() +
                              "/xvfb.log 2>&1";
  std::thread session([command] { std::system(command.c_str()); });

  // Both beams and their meeting point, on the lines as the kit draws them, in one frame.
  const std::pair<int, int> beamPixels[] = {{64, 450}, {132, 375}, {448, 450}, {324, 375}, {200, 300}};
  ScreenFile screen;
  int winX = 0, winY = 0;
  bool opened = false, placed = false, seen = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!seen && std::chrono::steady_clock::now() < deadline) {
    if (!opened) opened = screen.Open(dir.path() + "/fb/Xvfb_screen0");
    if (opened && !placed) placed = ReadGeometry(dir.path() + "/geometry", winX, winY);
    if (placed) {
      seen = true;
      for (auto [x, y] : beamPixels) seen = seen && screen.Rgb(winX + x, winY + y) == 0xFFFFFFu;
      if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // beams last two frames
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // Nothing else in the field is white: a pixel off the beams stays dark.
  const bool offBeamDark = placed && screen.Rgb(winX + 300, winY + 450) != 0xFFFFFFu;
  dir.Write("done", "");
  session.join();
  EXPECT_TRUE(opened) << "Xvfb's screen file";
  EXPECT_TRUE(placed) << "the game's window";
  EXPECT_TRUE(seen) << "both beams from a real click";
  EXPECT_TRUE(offBeamDark);
}

}  // namespace
