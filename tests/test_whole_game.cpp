// The whole game headless with the real data, played by the scripted pilot from the present
// hook: the title, Z, the three stages with the pilot aiming and shooting until late in the
// third, when it stops and life runs out in the second pass; the game-over screen, the title
// with the new best score, a second game and Escape. Played twice from program-start state: the game is deterministic, so
// every presented frame must be the same in both runs.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "pilot.h"
#include "support.h"

namespace {

struct Tally {
  int stage, frame, score, hits, spawns, life;
  bool operator==(const Tally&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Tally& t) {
  return out << "{stage " << t.stage << ", frame " << t.frame << ", score " << t.score << ", hits " << t.hits
             << ", spawns " << t.spawns << ", life " << t.life << "}";
}

Tally Now() { return {gStageNumber, gFrameCount, gScore, gHitCount, gSpawnCount, gLife}; }

struct Session {
  int status = 0;
  std::vector<std::uint64_t> frames;  // a hash of every presented frame
  std::vector<Tally> stageEnds;       // the first game: each stage's last frame, then the game over
  std::vector<std::string> firstTitleTexts, secondTitleTexts, gameOverTexts;
  Tally secondGameStart{};
};

// Cheaper than the kit's byte-wise hash, which would double the run time at a hash per frame:
// four independent lanes of two pixels each, folded at the end. The sanitizer gains nothing
// from checking this loop over a fixed buffer, and would more than double its cost.
__attribute__((no_sanitize("address"))) std::uint64_t FrameHash() {
  const std::uint32_t* p = KitTestBackBuffer();
  std::uint64_t lane[4] = {1, 2, 3, 4};
  for (int i = 0; i < kScreenWidth * kScreenHeight; i += 8) {
    for (int k = 0; k < 4; k++) {
      const std::uint64_t w = p[i + 2 * k] | (std::uint64_t{p[i + 2 * k + 1]} << 32);
      lane[k] = (lane[k] ^ w) * 0x9e3779b97f4a7c15ull;
      lane[k] ^= lane[k] >> 31;
    }
  }
  std::uint64_t h = 0;
  for (std::uint64_t l : lane) h = (h ^ l) * 0x100000001b3ull;
  return h;
}

std::vector<std::string> TextsDrawn() {
  std::vector<std::string> texts;
  for (const KitCall& c : CallsOf(KitOp::DrawText)) texts.push_back(c.text);
  return texts;
}

Session PlayWholeGame() {
  // Program-start state: tables, generator and kit.
  KitTestReset();
  ResetGameState();
  KitTestUseHeadless();
  KitTestLogCalls(true);  // on only around the titles and the game over: a stage logs millions

  enum class Phase { FirstTitle, FirstGame, GameOver, SecondTitle, SecondGame } phase = Phase::FirstTitle;
  Session s;
  Pilot pilot;
  int titleFrames = 0, gameOverFrames = 0;
  KitTestOnPresent([&](int) {
    s.frames.push_back(FrameHash());
    switch (phase) {
      case Phase::FirstTitle:
        if (gStageNumber == 0) {
          // The prompt and the first poll come with the title's 100th frame.
          if (++titleFrames == 99) {
            s.firstTitleTexts = TextsDrawn();
            KitTestTapKey(kKeyZ);
          }
          return;
        }
        KitTestLogCalls(false);
        KitTestClearCalls();
        phase = Phase::FirstGame;
        return;
      case Phase::FirstGame:
        if (gLife <= 0) {
          s.stageEnds.push_back(Now());
          KitTestLogCalls(true);
          phase = Phase::GameOver;
          return;
        }
        if (gFrameCount == 9200 && (s.stageEnds.empty() || s.stageEnds.back().stage != gStageNumber))
          s.stageEnds.push_back(Now());
        // Late in the third stage the pilot stops shooting, so that life runs out early in the
        // second pass: the game over comes without playing more stages than that needs.
        pilot.shooting = gStageNumber < 3 || (gStageNumber == 3 && gFrameCount < 5400);
        pilot.OnPresent();
        return;
      case Phase::GameOver:
        if (gStageNumber != 0) {
          if (++gameOverFrames == 3) {
            s.gameOverTexts = TextsDrawn();
            KitTestTapKey(kKeyZ);  // only Z leaves the game-over screen
          }
          return;
        }
        KitTestClearCalls();
        titleFrames = 1;
        phase = Phase::SecondTitle;
        return;
      case Phase::SecondTitle:
        if (gStageNumber == 0) {
          // Held a little past the prompt, to see it with the new best score.
          if (++titleFrames == 110) {
            s.secondTitleTexts = TextsDrawn();
            KitTestTapKey(kKeyZ);
          }
          return;
        }
        KitTestLogCalls(false);
        KitTestClearCalls();
        if (gFrameCount == 2) {  // the first play frame, after the loading frames
          s.secondGameStart = Now();
          phase = Phase::SecondGame;
        }
        return;
      case Phase::SecondGame:
        pilot.shooting = true;
        pilot.OnPresent();
        // Past frame 550, where the stage music may start (the jingle plays in real time here,
        // so it may still be playing in an unpaced run).
        if (gFrameCount == 600) KitTestKey(kKeyEscape, true);
        return;
    }
  });
  s.status = WinMain();
  KitTestOnPresent(nullptr);
  KitTestReset();
  return s;
}

bool Drew(const std::vector<std::string>& texts, const std::string& text) {
  for (const std::string& t : texts)
    if (t == text) return true;
  return false;
}

TEST(WholeGame, PlayedTwiceFrameForFrameTheSame) {
  ScopedChdir cd(DataDir());
  const Session first = PlayWholeGame();
  ASSERT_EQ(first.status, 0);

  // The pilot clears the first two stages without losing a life point (each entry is the state
  // in the stage's last frame); once it stops shooting in the third, the enemy bullets wear
  // life down until the game ends in the second pass's first stage.
  const std::vector<Tally> expected = {
      {1, 9200, 139500, 462, 263, 20},
      {2, 9200, 295200, 516, 276, 20},
      {3, 9200, 373800, 258, 305, 6},
      {4, 2952, 373800, 0, 67, 0},
  };
  EXPECT_EQ(first.stageEnds, expected);

  EXPECT_TRUE(Drew(first.firstTitleTexts, "HI_Score\u3000" "0 "));
  EXPECT_TRUE(Drew(first.gameOverTexts, "Game Over"));
  EXPECT_TRUE(Drew(first.secondTitleTexts, "HI_Score\u3000" "373800 ")) << "the new best score on the title";
  EXPECT_TRUE(Drew(first.secondTitleTexts, "Zキーを押してください"));
  // The second game starts afresh.
  EXPECT_EQ(first.secondGameStart, (Tally{1, 2, 0, 0, 0, 20}));

  const Session second = PlayWholeGame();
  ASSERT_EQ(second.status, 0);
  EXPECT_EQ(second.stageEnds, first.stageEnds);
  ASSERT_EQ(second.frames.size(), first.frames.size());
  size_t firstDifference = 0;
  while (firstDifference < first.frames.size() && first.frames[firstDifference] == second.frames[firstDifference])
    firstDifference++;
  EXPECT_EQ(firstDifference, first.frames.size()) << "the runs part at presented frame " << firstDifference + 1;
}

}  // namespace
