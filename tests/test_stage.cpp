// The stage loop and the main sequence, played headless with scripted input.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support.h"

namespace {

const std::string kHeader = "story\nheader\n";
// A map-enemy template never spawns by itself: its hit points tell which story file was read.
std::string StoryMarking(int hp) { return kHeader + "10000," + std::to_string(hp) + ",100,0,0,0,0,0,101,32,0,0,0,0,0\n"; }
// One row of one tile number, repeated by the reader over the whole map: it tells which map was read.
std::string MapMarking(int tile) {
  std::string row;
  for (int i = 0; i < kMapColumns; i++) row += std::to_string(tile) + (i + 1 < kMapColumns ? "," : "\n");
  return row;
}

class Stage : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dir_.Write("DATA2/story.csv", StoryMarking(2));
    dir_.Write("DATA/story.csv", StoryMarking(3));
    dir_.Write("MAP/test3.txt", MapMarking(3));
    dir_.Write("MAP/test2.txt", MapMarking(2));
    dir_.Write("MAP/test.txt", MapMarking(1));
    dir_.Write("DATA/taitle.png", PngBytes(4, 4, 0xFF102030u));
    dir_.Write("DATA/load.png", PngBytes(4, 4, 0xFF203040u));
    dir_.Write("DATA/TOP10.png", PngBytes(4, 4, 0xFF304050u));
    dir_.Write("DATA/TOPR.png", PngBytes(4, 4, 0xFF405060u));
    dir_.Write("DATA/clear.png", PngBytes(4, 4, 0xFF506070u));
    for (const char* sound : {"tama.wav", "teki.wav", "item.wav", "start.mp3", "normal.mp3"})
      dir_.Write(std::string("MUSIC/") + sound, WavBytes(20));
    chdir_ = std::make_unique<ScopedChdir>(dir_.path());
    gLife = 20;
  }
  void TearDown() override {
    KitTestOnPresent(nullptr);
    chdir_.reset();
    GameTest::TearDown();
  }
  // A bullet that expires, costing a life point, in the next frame's bullet step.
  static void ArmExpiringBullet(int slot) { gBullets[slot] = EnemyBullet{300.0, 200.0, 0.0, 0.0, 99, 1}; }

  static int TextsDrawn(const std::string& text) {
    int n = 0;
    for (const KitCall& c : CallsOf(KitOp::DrawText)) n += c.text == text;
    return n;
  }
  static std::vector<int> StoppedSounds() {
    std::vector<int> handles;
    for (const KitCall& c : CallsOf(KitOp::StopSound)) handles.push_back(c.handle);
    return handles;
  }
  static std::vector<int> ThreeMusics(int times) {
    std::vector<int> handles;
    for (int i = 0; i < times; i++)
      for (int h : {gStartJingle, gStageMusic, gPowerUpMusic}) handles.push_back(h);
    return handles;
  }
  // Index in the call log of the last call of the given kind, or -1.
  static int LastIndexOf(KitOp op) {
    const auto& calls = KitTestCalls();
    for (int i = static_cast<int>(calls.size()) - 1; i >= 0; i--)
      if (calls[static_cast<size_t>(i)].op == op) return i;
    return -1;
  }

  TempDir dir_;
  std::unique_ptr<ScopedChdir> chdir_;
};

}  // namespace

TEST_F(Stage, ClearedOnItsFrameNumbered9200) {
  EXPECT_EQ(RunStage1(), kOutcomeCleared);
  EXPECT_EQ(gFrameCount, 9200) << "not raised by the clear";
  // One loading frame, 9,199 ordinary frames, and the clear picture.
  EXPECT_EQ(KitTestPresentedFrames(), 1 + 9199 + 1);
  EXPECT_EQ(KitTestVirtualMillis(), 5000);

  // The ending: the musics stopped, the clear picture and the overlay over the last frame,
  // one present, the wait.
  const auto& calls = KitTestCalls();
  const int lastClear = LastIndexOf(KitOp::Clear);
  std::vector<KitOp> ending;
  std::vector<KitCall> images;
  for (size_t i = static_cast<size_t>(lastClear); i < calls.size(); i++) {
    if (calls[i].op == KitOp::DrawImage && (calls[i].handle == gClearImage || calls[i].handle == gFrameImage))
      images.push_back(calls[i]);
    if (calls[i].op == KitOp::StopSound || calls[i].op == KitOp::Present || calls[i].op == KitOp::Wait)
      ending.push_back(calls[i].op);
  }
  const std::vector<KitOp> expected = {KitOp::StopSound, KitOp::StopSound, KitOp::StopSound, KitOp::Present,
                                       KitOp::Wait};
  EXPECT_EQ(ending, expected);
  // Three distinct loaded musics, so that the order below means something.
  EXPECT_GT(std::min({gStartJingle, gStageMusic, gPowerUpMusic}), 0);
  EXPECT_NE(gStartJingle, gStageMusic);
  EXPECT_NE(gStageMusic, gPowerUpMusic);
  EXPECT_NE(gStartJingle, gPowerUpMusic);
  EXPECT_EQ(StoppedSounds(), ThreeMusics(1));
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].handle, gClearImage);
  EXPECT_EQ(images[0].x, 150);
  EXPECT_EQ(images[0].y, 185);
  EXPECT_EQ(images[1].handle, gFrameImage);
  EXPECT_EQ(images[1].x, 0);
  EXPECT_EQ(images[1].y, 0);
  EXPECT_EQ(CallsOf(KitOp::Wait).at(0).x, 5000);
  EXPECT_EQ(KitTestPixel(151, 186), 0x506070u);

  // The next routine reads its own story and map.
  KitTestKey(kKeyEscape, true);
  EXPECT_EQ(RunStage2(), kOutcomeQuit);
  EXPECT_EQ(gStageNumber, 2);
  EXPECT_EQ(gStory[0].hp, 2);
  EXPECT_EQ(gMap[0][0], 2);
}

TEST_F(Stage, EscapeHeldAtStartRunsTheWholeStartThenQuits) {
  const struct {
    const char* name;
    int (*run)();
    int storyMark;
    int mapMark;
  } cases[] = {
      {"first routine", RunStage1, 2, 3},
      {"second routine", RunStage2, 2, 2},
      {"third routine", RunStage3, 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGameState();
    KitTestClearCalls();
    KitTestKey(kKeyEscape, true);
    gStageNumber = 3;
    gFrameCount = 4000;
    gMouseButtons = gPrevMouseButtons = 1;
    gMouseX = gMouseY = 99;
    gPoweredUp = gMusicStarted = 1;
    gAutoFireCounter = 2;
    gSpawnCount = gHitCount = 40;
    gScrollRow = 7;
    gScrollPixel = 17;
    gPlayerX = gPlayerY = 300;
    gBossX = gBossY = 250;
    gHitRate = 87;
    gLife = 7;
    gEnemies[3] = Enemy{};
    gEnemies[3].active = 1;
    gEnemies[3].blinkFlag = 1;
    gShots[0] = PlayerShot{200, 300, 0, 1};
    ArmExpiringBullet(0);
    const int presentedBefore = KitTestPresentedFrames();

    EXPECT_EQ(c.run(), kOutcomeQuit);

    EXPECT_EQ(gStageNumber, 4);
    EXPECT_EQ(gStory[0].hp, c.storyMark);
    EXPECT_EQ(gMap[0][0], c.mapMark);
    EXPECT_EQ(gMap[kMapRows - 1][kMapColumns - 1], c.mapMark);
    EXPECT_EQ(gEnemies[3].active, 0);
    EXPECT_EQ(gEnemies[3].blinkFlag, 0);
    for (int v : {gMouseButtons, gPrevMouseButtons, gMouseX, gMouseY, gPoweredUp, gMusicStarted, gAutoFireCounter,
                  gSpawnCount, gHitCount, gBossY})
      EXPECT_EQ(v, 0);
    EXPECT_EQ(gFrameCount, 1);
    EXPECT_EQ(gScrollRow, 480);
    EXPECT_EQ(gPlayerX, 174);
    EXPECT_EQ(gPlayerY, 400);
    EXPECT_EQ(gBossX, 175);
    for (double s : gHudScale) EXPECT_EQ(s, 2.0);
    // What the stage start leaves alone carries over.
    EXPECT_EQ(gScrollPixel, 17);
    EXPECT_EQ(gHitRate, 87);
    EXPECT_EQ(gShots[0].active, 1);
    EXPECT_EQ(gBullets[0].age, 99);
    EXPECT_EQ(gLife, 7) << "untouched by the stage start";

    // Only the loading frame was presented, and nothing was drawn after it.
    EXPECT_EQ(KitTestPresentedFrames() - presentedBefore, 1);
    const int lastPresent = LastIndexOf(KitOp::Present);
    EXPECT_GT(LastIndexOf(KitOp::LoadCells), lastPresent) << "the assets come after the story";
    for (KitOp op : {KitOp::Clear, KitOp::DrawImage, KitOp::DrawImageRotated, KitOp::DrawText, KitOp::DrawSegment,
                     KitOp::DrawCircle, KitOp::StartSound})
      EXPECT_LT(LastIndexOf(op), lastPresent);
  }
}

TEST_F(Stage, OnlyTheStarsDrawRandomNumbersAtTheStart) {
  KitTestKey(kKeyEscape, true);
  EXPECT_EQ(RunStage1(), kOutcomeQuit);
  // The first value of the run, 130, places the first star at x 1.
  EXPECT_EQ(gStars[0].x, 1);
  EXPECT_EQ(gStars[0].y, 151);
  EXPECT_EQ(gStars[0].kind, 1);
  EXPECT_EQ(gStars[0].speed, 3);
  const std::uint32_t after = GetRandomState();
  ResetGameState();
  for (int i = 0; i < kStarCount * 5; i++) NextRandom();
  EXPECT_EQ(after, GetRandomState()) << "five draws per star and no others";
}

TEST_F(Stage, GameOverScreen) {
  // Two bullets expire in frame 3 and take life below zero; the screen shows life 0.
  gLife = 1;
  gScore = 4200;
  gHiScore = 1000;
  int gameOverFrames = 0;
  KitTestOnPresent([&](int) {
    if (gFrameCount == 3 && gLife == 1) {
      ArmExpiringBullet(0);
      ArmExpiringBullet(1);
    }
    if (TextsDrawn("Game Over") > gameOverFrames) {
      gameOverFrames++;
      EXPECT_EQ(gLife, 0);
      if (gameOverFrames == 3) KitTestKey(kKeyZ, true);
    }
  });
  EXPECT_EQ(RunStage1(), kOutcomeGameOver);
  EXPECT_EQ(gameOverFrames, 3);
  EXPECT_EQ(gHiScore, 4200);
  EXPECT_EQ(gFrameCount, 3);
  EXPECT_TRUE(CallsOf(KitOp::Wait).empty());

  // Every pass: overlay, status, the two texts, present, then the musics stopped; never a clear.
  const auto& calls = KitTestCalls();
  int firstText = -1;
  for (size_t i = 0; i < calls.size(); i++)
    if (calls[i].op == KitOp::DrawText && calls[i].text == "Game Over") {
      firstText = static_cast<int>(i);
      break;
    }
  ASSERT_GE(firstText, 0);
  EXPECT_LT(LastIndexOf(KitOp::Clear), firstText);
  std::vector<std::string> pass;
  for (size_t i = static_cast<size_t>(firstText); i < calls.size(); i++) {
    const KitCall& c = calls[i];
    if (c.op == KitOp::DrawText && (c.text == "Game Over" || c.text == "Zキーを押してください")) {
      pass.push_back(c.text + "@" + std::to_string(c.x) + "," + std::to_string(c.y));
    } else if (c.op == KitOp::Present) {
      pass.push_back("present");
    } else if (c.op == KitOp::StopSound) {
      pass.push_back("stop");
    } else if (c.op == KitOp::DrawImage && c.handle == gFrameImage && c.x == 0 && c.y == 0) {
      pass.push_back("overlay");
    }
  }
  const std::vector<std::string> onePass = {"Game Over@150,208", "Zキーを押してください@150,224", "present", "stop",
                                            "stop", "stop"};
  std::vector<std::string> expected;
  for (int i = 0; i < 3; i++) {
    if (i > 0) expected.push_back("overlay");
    expected.insert(expected.end(), onePass.begin(), onePass.end());
  }
  expected.insert(expected.end(), {"stop", "stop", "stop"});
  EXPECT_EQ(pass, expected);
  EXPECT_EQ(StoppedSounds(), ThreeMusics(4));
}

TEST_F(Stage, LifeOutOnTheLastFrameIsAGameOverNotAClear) {
  gLife = 1;
  KitTestOnPresent([](int) {
    // Skip ahead so that the frame counted 9,200 comes soon.
    if (gFrameCount == 2) gFrameCount = 9199;
    if (gFrameCount == 9200 && gLife == 1) ArmExpiringBullet(0);
    if (TextsDrawn("Game Over") > 0) KitTestKey(kKeyZ, true);
  });
  EXPECT_EQ(RunStage1(), kOutcomeGameOver);
  EXPECT_EQ(gFrameCount, 9200);
  EXPECT_TRUE(CallsOf(KitOp::Wait).empty());
  EXPECT_EQ(TextsDrawn("Game Over"), 1);
}

TEST_F(Stage, NoGameOverFrameWhenItsEndIsAlreadyThere) {
  const struct {
    const char* name;
    std::function<void()> before;          // before the stage
    std::function<void()> onFatalFrame;    // while the bullet's flash is presented
  } cases[] = {
      {"Z already down", [] { KitTestKey(kKeyZ, true); }, nullptr},
      {"window closed in the fatal frame", nullptr, [] { KitTestCloseWindow(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KitTestReset();
    KitTestUseHeadless();
    ASSERT_EQ(StartLibrary(), 0);
    KitTestLogCalls(true);
    ResetGameState();
    gLife = 1;
    gScore = 600;
    ArmExpiringBullet(0);  // carried over from an earlier stage: it expires in the first frame
    if (c.before) c.before();
    auto onFatal = c.onFatalFrame;
    KitTestOnPresent([onFatal](int) {
      if (gLife <= 0 && onFatal) onFatal();
    });
    EXPECT_EQ(RunStage1(), kOutcomeGameOver);
    EXPECT_EQ(TextsDrawn("Game Over"), 0);
    EXPECT_EQ(KitTestPresentedFrames(), 2) << "the loading frame and the flash only";
    EXPECT_EQ(StoppedSounds(), ThreeMusics(1));
    EXPECT_EQ(gHiScore, 600);
    KitTestOnPresent(nullptr);
  }
}

TEST_F(Stage, ScriptedSessionThroughTheMainSequence) {
  // Title (Z held), three cleared stages, the first stage again as stage 4 without the title,
  // then Escape.
  KitTestKey(kKeyZ, true);
  std::vector<int> stages;
  KitTestOnPresent([&](int) {
    if (gStageNumber == 0) return;
    if (gFrameCount == 2) {
      stages.push_back(gStageNumber);
      if (gStageNumber == 1) gScore = 900;
      if (gStageNumber < 4) gFrameCount = 9199;
    }
    if (gStageNumber == 4 && gFrameCount == 10) KitTestKey(kKeyEscape, true);
  });
  EXPECT_EQ(WinMain(), 0);
  EXPECT_EQ(stages, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(gScore, 900) << "no title between the third stage and the fourth";
  EXPECT_EQ(gLife, 20);
  EXPECT_EQ(gStory[0].hp, 2);
  EXPECT_EQ(gMap[0][0], 3);
  EXPECT_EQ(CallsOf(KitOp::Wait).size(), 3u);
  std::vector<std::string> tiles;
  int titles = 0;
  for (const KitCall& c : KitTestCalls()) {
    if (c.op == KitOp::LoadCells && c.text.find("maptip") != std::string::npos) tiles.push_back(c.text);
    if (c.op == KitOp::LoadImage && c.text == "DATA\\taitle.png") titles++;
  }
  EXPECT_EQ(tiles, (std::vector<std::string>{"./MAP/maptip3.png", "./MAP/maptip2.png", "./MAP/maptip.png",
                                             "./MAP/maptip3.png"}));
  EXPECT_EQ(titles, 1);
  EXPECT_EQ(KitTestLiveHandles(), 0) << "the kit was shut down";
}

TEST_F(Stage, WindowClosedOnGameOverReturnsToATitleThatEnds) {
  int gameOverFrames = 0;
  KitTestOnPresent([&](int presented) {
    if (presented == 99) {
      // The title's last presented frame: a tap starts the game, which then loses its last
      // life point to a bullet in its first frame.
      KitTestTapKey(kKeyZ);
      gLife = 1;
      ArmExpiringBullet(0);
    }
    if (TextsDrawn("Game Over") > gameOverFrames && ++gameOverFrames == 2) {
      gScore = 2100;
      KitTestCloseWindow();
    }
  });
  EXPECT_EQ(WinMain(), 0);
  EXPECT_EQ(gameOverFrames, 2);
  EXPECT_EQ(gHiScore, 2100);
  int titles = 0;
  for (const KitCall& c : CallsOf(KitOp::LoadImage)) titles += c.text == "DATA\\taitle.png";
  EXPECT_EQ(titles, 2) << "the title ran again";
  // 99 title frames, the loading frame, the flash and two game-over frames; the second title
  // ended at its first test.
  EXPECT_EQ(CallsOf(KitOp::Present).size(), 99u + 1 + 1 + 2);
}

TEST_F(Stage, FrameRunsItsStepsInOrder) {
  for (const char* image : {"DATA/hosi1.png", "DATA/hosi2.png", "DATA/hosi3.png", "DATA/teki001.png",
                            "DATA/teki011.png", "DATA/tama1.png"})
    dir_.Write(image, PngBytes(8, 8, 0xFFC0C0C0u));
  dir_.Write("MAP/maptip3.png", PngBytes(320, 320, 0xFF00A000u));
  dir_.Write("DATA/NUM2.png", PngBytes(160, 32, 0xFFFFFF00u));
  // An enemy of image kind 1 enters on frame 1.
  dir_.Write("DATA2/story.csv", kHeader + "1,5,1,250,200,0,1,0,1,32,300,0,0,0,0\n");
  // The left button held in the player area fires in the first frame; a bullet is in flight.
  KitTestSetCursor(200, 300);
  KitTestMouse(kMouseLeft, true);
  gBullets[0] = EnemyBullet{300.0, 100.0, 0.0, 0.0, 10, 1};
  KitTestOnPresent([](int) {
    if (gFrameCount == 2) KitTestKey(kKeyEscape, true);
  });
  ASSERT_EQ(RunStage1(), kOutcomeQuit);

  // The first play frame: from the clear after the loading frame to its present.
  const auto& calls = KitTestCalls();
  size_t begin = 0;
  for (size_t i = 0, presents = 0; i < calls.size() && begin == 0; i++) {
    if (calls[i].op == KitOp::Present) presents++;
    if (presents == 1 && calls[i].op == KitOp::Clear) begin = i;
  }
  ASSERT_GT(begin, 0u);
  auto first = [&](const std::function<bool(const KitCall&)>& match) {
    for (size_t i = begin; i < calls.size() && calls[i].op != KitOp::Present; i++)
      if (match(calls[i])) return static_cast<int>(i);
    return -1;
  };
  auto drawOf = [&](int handle) {
    return first([handle](const KitCall& c) {
      return (c.op == KitOp::DrawImage || c.op == KitOp::DrawImageRotated) && c.handle == handle;
    });
  };
  const int jingle = first([](const KitCall& c) { return c.op == KitOp::StartSound; });
  const int star = first([](const KitCall& c) {
    return c.op == KitOp::DrawImage && (c.handle == gStarImage1 || c.handle == gStarImage2 || c.handle == gStarImage3);
  });
  const int tile = drawOf(gTileImages[3]);
  const int enemy = first([](const KitCall& c) {
    return c.op == KitOp::DrawImageRotated && (c.handle == gEnemyFrameA[0] || c.handle == gEnemyFrameB[0]);
  });
  const int shot = drawOf(gShotImage);
  const int beam = first([](const KitCall& c) { return c.op == KitOp::DrawSegment; });
  const int bullet = first([](const KitCall& c) { return c.op == KitOp::DrawCircle; });
  const int overlay = first([](const KitCall& c) { return c.op == KitOp::DrawImage && c.handle == gFrameImage; });
  const int digits = first([](const KitCall& c) {
    return c.op == KitOp::DrawImageRotated && c.handle >= gDigitImages[0] && c.handle <= gDigitImages[9];
  });
  const std::vector<int> order = {jingle, star, tile, enemy, shot, beam, bullet, overlay, digits};
  for (int index : order) EXPECT_GE(index, 0);
  for (size_t i = 1; i < order.size(); i++) EXPECT_LT(order[i - 1], order[i]) << "step " << i;
}
