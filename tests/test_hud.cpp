// The panel: numbers in digit images that pop and shrink back, the hit rate, the status lines.
#include <map>
#include <string>

#include "support.h"

namespace {

// A number as drawn: its digits left to right, the y and the scale of its glyphs.
struct Drawn {
  // Filled most significant digit first, as Numbers reads them back.
  std::string digits;
  int y = 0;
  double scale = 0.0;
};

}  // namespace

class Hud : public GameTest {
 protected:
  // Each digit gets its own 16×32 image with a distinct colour, and its handle is recorded so
  // Numbers can read a drawn value back. Every scale starts at 2.0, the popped size, and the log
  // is cleared so creating the images is not counted.
  void SetUp() override {
    GameTest::SetUp();
    for (int d = 0; d < 10; d++) {
      gDigitImages[d] = KitTestMakeImage(16, 32, 0xFF000000u | static_cast<std::uint32_t>(d + 1) * 0x111111u);
      digitOf_[gDigitImages[d]] = d;
    }
    for (double& s : gHudScale) s = 2.0;
    KitTestClearCalls();
  }

  // The numbers of the last DrawHud, by the x of their rightmost glyph and y: score, hits,
  // spawns, rate, life.
  std::vector<Drawn> Numbers() {
    // Splits the DrawImageRotated calls in draw order: 11 glyphs for the score, then 4 each. The
    // last glyph of each group, its leftmost digit, sits at x 620, so the score's units digit
    // lands at 620 + 16 × 10 = 780.
    std::vector<Drawn> out;
    const std::vector<KitCall> glyphs = CallsOf(KitOp::DrawImageRotated);
    size_t k = 0;
    for (int count : {11, 4, 4, 4, 4}) {
      Drawn d;
      EXPECT_LE(k + count, glyphs.size());
      // Stops before indexing past the log when too few glyphs were drawn.
      if (k + count > glyphs.size()) return out;
      const int right = glyphs[k].x;
      d.y = glyphs[k].y;
      d.scale = glyphs[k].scale;
      for (int i = 0; i < count; i++) {
        const KitCall& g = glyphs[k + i];
        // The units digit first, each further digit 16 pixels to its left.
        EXPECT_EQ(g.x, right - 16 * i);
        EXPECT_EQ(g.y, d.y);
        EXPECT_EQ(g.scale, d.scale);
        EXPECT_EQ(g.angle, 3.14 / 180);
        d.digits.insert(d.digits.begin(), static_cast<char>('0' + digitOf_.at(g.handle)));
      }
      EXPECT_EQ(glyphs[k + count - 1].x, 620);
      k += count;
      out.push_back(d);
    }
    // No glyph may be drawn beyond the five numbers.
    EXPECT_EQ(k, glyphs.size());
    return out;
  }

  std::map<int, int> digitOf_;
};

TEST_F(Hud, NumbersShowWithLeadingZerosInTheirPlaces) {
  gScore = 300;
  gHitCount = 7;
  gSpawnCount = 25;
  gLife = 20;
  DrawHud();
  const std::vector<Drawn> n = Numbers();
  ASSERT_EQ(n.size(), 5u);
  // The rate is 7 × 100 / 25 = 28. Every scale reads 1.9 because DrawHud takes 0.1 off the 2.0 pop
  // before drawing.
  const Drawn expected[] = {{"00000000300", 65, 1.9}, {"0007", 115, 1.9}, {"0025", 171, 1.9},
                            {"0028", 220, 1.9}, {"0020", 270, 1.9}};
  for (int i = 0; i < 5; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(n[i].digits, expected[i].digits);
    EXPECT_EQ(n[i].y, expected[i].y);
    EXPECT_EQ(n[i].scale, 2.0 - 0.1);
  }
}

TEST_F(Hud, PoppedNumbersShrinkToJustBelowOneAndRestThere) {
  // The same ten subtractions give the exact double the panel settles on, a hair under 1.0, rather
  // than 1.0 itself.
  double rest = 2.0;
  for (int i = 0; i < 10; i++) rest -= 0.1;
  ASSERT_LT(rest, 1.0);
  ASSERT_GT(rest, 0.99);
  for (int frame = 1; frame <= 12; frame++) {
    SCOPED_TRACE(frame);
    KitTestClearCalls();
    DrawHud();
    double want = 2.0;
    // Mirrors the shrink, 0.1 per frame while above 1.0, so frames 10 to 12 all show the resting
    // value.
    for (int i = 0; i < frame && want > 1.0; i++) want -= 0.1;
    for (const Drawn& d : Numbers()) EXPECT_EQ(d.scale, want);
  }
  EXPECT_EQ(gHudScale[0], rest);
  EXPECT_EQ(gHudScale[1], 2.0);  // slot 1 is not shown and never shrinks

  // A pop before the panel is drawn shows at 1.9 in that same frame.
  gHudScale[5] = 2.0;
  KitTestClearCalls();
  DrawHud();
  const std::vector<Drawn> n = Numbers();
  ASSERT_EQ(n.size(), 5u);
  EXPECT_EQ(n[4].scale, 1.9);
  EXPECT_EQ(n[0].scale, rest);
}

TEST_F(Hud, TheHitRateFollowsTheSpawnsAndPopsWhenItChanges) {
  // The rate is hits × 100 / spawns in integers, for example 3 × 100 / 7 = 42. With no spawns the
  // old rate stands, and only a rate that differs from the previous one pops.
  struct Case {
    const char* name;
    int previousRate, hits, spawns;
    int rate;
    const char* shown;
    bool pops;
  } cases[] = {
      {"3 hits and 7 spawns", 0, 3, 7, 42, "0042", true},
      {"unchanged rate does not pop", 42, 3, 7, 42, "0042", false},
      {"no spawn yet keeps the previous stage's rate", 42, 0, 0, 42, "0042", false},
      {"no spawn yet, hits or not", 17, 5, 0, 17, "0017", false},
      {"above 100: one shot hitting three", 0, 3, 1, 300, "0300", true},
      {"10,000 or more shows its last four digits", 0, 123, 1, 12300, "2300", true},
      {"the first spawn of a stage recomputes", 42, 0, 1, 0, "0000", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gHitRate = gPrevHitRate = c.previousRate;
    gHitCount = c.hits;
    gSpawnCount = c.spawns;
    // A scale of 1.0 does not shrink, so a 1.9 can only come from a pop in this frame.
    for (double& s : gHudScale) s = 1.0;
    KitTestClearCalls();
    DrawHud();
    EXPECT_EQ(gHitRate, c.rate);
    EXPECT_EQ(gPrevHitRate, c.rate);
    const std::vector<Drawn> n = Numbers();
    ASSERT_EQ(n.size(), 5u);
    EXPECT_EQ(n[3].digits, c.shown);
    EXPECT_EQ(n[3].scale, c.pops ? 1.9 : 1.0);
    // The spawn count next to the rate stays unpopped.
    EXPECT_EQ(n[2].scale, 1.0);
  }
}

TEST_F(Hud, StatusLinesInDarkGrey) {
  gStageNumber = 3;
  gFrameCount = 9199;
  gPlayerX = 80;
  gPlayerY = 481;
  DrawHud();
  const std::vector<KitCall> texts = CallsOf(KitOp::DrawText);
  ASSERT_EQ(texts.size(), 4u);
  // All four lines start at x 500; the first pair and the second pair are 16 pixels apart, with 34
  // pixels between the pairs.
  const struct {
    int y;
    const char* text;
  } expected[] = {{400, "Stage　3 "}, {416, "count　9199 "}, {450, "PlayerX　80 "}, {466, "PlayerY　481 "}};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(texts[i].x, 500);
    EXPECT_EQ(texts[i].y, expected[i].y);
    EXPECT_EQ(texts[i].text, expected[i].text);
    EXPECT_EQ(texts[i].color, PackColor(50, 50, 50));
  }
}

TEST_F(Hud, ANegativeValueDrawsItsDigitsWithoutTheSign) {
  // -2147483647 - 1 spells INT_MIN without an int literal that overflows.
  for (int value : {-1234, -7, -2147483647 - 1}) {
    SCOPED_TRACE(value);
    KitTestClearCalls();
    DrawHudNumber(5, 270, 3, value);
    const std::vector<KitCall> glyphs = CallsOf(KitOp::DrawImageRotated);
    ASSERT_EQ(glyphs.size(), 4u);
    std::string digits;
    for (const KitCall& g : glyphs) digits.insert(digits.begin(), static_cast<char>('0' + digitOf_.at(g.handle)));
    // Negating in long long keeps INT_MIN's magnitude, 2147483648, which an int cannot hold. The
    // expected value is its last four digits zero-padded: -7 gives 0007 and INT_MIN gives 3648.
    const std::string magnitude = std::to_string(-static_cast<long long>(value));
    EXPECT_EQ(digits, std::string(4 - std::min<size_t>(4, magnitude.size()), '0') +
                          magnitude.substr(magnitude.size() - std::min<size_t>(4, magnitude.size())));
  }
}
