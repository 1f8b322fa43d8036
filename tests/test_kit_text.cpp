// Text in the 16-pixel fixed-pitch face: placement, pitch, solid colour and the edge.
#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "support.h"

namespace {

using Ink = std::set<std::pair<int, int>>;

// The lit pixels inside a rectangle, relative to its top-left corner.
Ink InkIn(int left, int top, int width, int height) {
  Ink ink;
  for (int y = top; y < top + height; y++)
    for (int x = left; x < left + width; x++)
      if (KitTestPixel(x, y)) ink.insert({x - left, y - top});
  return ink;
}

class KitText : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ClearTarget();
  }
  Ink Drawn(const char* text, int x = 100, int y = 100) {
    ClearTarget();
    DrawTextAt(x, y, text, PackColor(255, 255, 255), 0);
    return InkIn(0, 0, kScreenWidth, kScreenHeight);
  }
};

}  // namespace

TEST_F(KitText, GlyphsSitInTheirCellFromTheTopLeft) {
  // 'A' reaches from the top part of the cell down to the baseline; 'g' below it.
  for (const char* text : {"A", "g", "0", "キ", "押"}) {
    const Ink ink = Drawn(text);
    ASSERT_FALSE(ink.empty()) << text;
    for (auto [x, y] : ink) {
      EXPECT_GE(x, 100) << text;
      EXPECT_LT(x, 100 + 17) << text;
      EXPECT_GE(y, 100) << text;
      EXPECT_LT(y, 100 + 16) << text;
    }
  }
  int top = kScreenHeight;
  for (auto [x, y] : Drawn("A")) top = std::min(top, y);
  EXPECT_LT(top, 100 + 8) << "the line's top is y, not its baseline";
}

TEST_F(KitText, HalfAndFullWidthPitch) {
  struct Case {
    const char* text;
    int lastAt;  // x offset of the last glyph
    const char* last;
  } cases[] = {
      {"AA", 8, "A"},
      {"Ver 1.00", 56, "0"},
      {"キキ", 16, "キ"},
      {"HI_Score\u3000" "7", 8 * 8 + 16, "7"},
      {"Zキーを押してください", 8 + 16 * 9, "い"},
  };
  for (const Case& c : cases) {
    const Ink alone = Drawn(c.last, 200 + c.lastAt, 300);
    Drawn(c.text, 200, 300);
    EXPECT_EQ(InkIn(200 + c.lastAt, 300, 17, 16), [&] {
      Ink shifted;
      for (auto [x, y] : alone) shifted.insert({x - 200 - c.lastAt, y - 300});
      return shifted;
    }()) << c.text;
  }
}

TEST_F(KitText, SolidColourNoGreyAndTheEdge) {
  DrawTextAt(50, 60, "Game Over", PackColor(12, 200, 34), 0);
  int lit = 0;
  for (int y = 0; y < kScreenHeight; y++)
    for (int x = 0; x < kScreenWidth; x++)
      if (std::uint32_t p = KitTestPixel(x, y)) {
        EXPECT_EQ(p, 0x0CC822u) << x << "," << y;
        lit++;
      }
  EXPECT_GT(lit, 50);

  // An edge colour draws a one-pixel rim around the ink; edge 0 means none.
  ClearTarget();
  DrawTextAt(50, 60, "I", PackColor(255, 255, 255), PackColor(255, 0, 0));
  int white = 0, red = 0;
  for (int y = 55; y < 85; y++)
    for (int x = 45; x < 65; x++) {
      white += KitTestPixel(x, y) == 0xFFFFFFu;
      red += KitTestPixel(x, y) == 0xFF0000u;
    }
  EXPECT_GT(white, 0);
  EXPECT_GT(red, white);
}

TEST_F(KitText, FormattedTextAndClipping) {
  DrawFormattedTextAt(100, 100, PackColor(255, 255, 255), "HI_Score\u3000%d ", 4200);
  const Ink formatted = InkIn(0, 0, kScreenWidth, kScreenHeight);
  EXPECT_EQ(formatted, Drawn("HI_Score\u3000" "4200 "));
  // Text running off any edge is clipped, not wrapped or dropped.
  ClearTarget();
  DrawTextAt(792, 504, "AB", PackColor(255, 255, 255), 0);
  DrawTextAt(-4, -8, "AB", PackColor(255, 255, 255), 0);
  DrawTextAt(-2147483647, 2147483600, "AB", PackColor(255, 255, 255), 0);
  DrawTextAt(0, 0, "\xE3\x81", PackColor(255, 255, 255), 0);  // cut-off UTF-8
  EXPECT_FALSE(InkIn(792, 504, 8, 8).empty());
  EXPECT_FALSE(InkIn(0, 0, 8, 8).empty());
  EXPECT_TRUE(InkIn(100, 100, 600, 300).empty());
}
