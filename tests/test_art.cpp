// The shipped pictures where they meet the game's drawing: the bullet warning seen through the
// panel in a real stage frame, the overlay opaque everywhere but the field and the warning slot,
// the clear picture in the middle of the field, and charging frames that differ at a glance.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFu;
constexpr int kFieldLeft = 64, kFieldRight = 447;

using Points = std::vector<std::pair<int, int>>;

// The pixels that the bullet warning lights, as the kit draws it on its own.
Points WarningTextPixels() {
  ClearTarget();
  DrawTextAt(448, 240, "弾やー", PackColor(255, 255, 255), 0);
  Points lit;
  for (int y = 0; y < kScreenHeight; y++)
    for (int x = 0; x < kScreenWidth; x++)
      if (KitTestPixel(x, y) == kWhite) lit.emplace_back(x, y);
  return lit;
}

struct Box {
  int x0 = kScreenWidth, y0 = kScreenHeight, x1 = -1, y1 = -1;
  void Add(int x, int y) {
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
};

using Art = DataTest;

int LiveBullets() {
  int live = 0;
  for (const EnemyBullet& b : gBullets) live += b.active;
  return live;
}

TEST_F(Art, BulletWarningShowsInAStageFrameOnlyWhileABulletLives) {
  const Points text = WarningTextPixels();
  ASSERT_GT(text.size(), 50u) << "the kit drew no warning text";

  KitTestLogCalls(false);
  gLife = 20;
  StartStage1();
  // The map reaches past the field's right edge under the panel from the start position, so
  // the slot does not show black by chance.
  ASSERT_EQ(gPlayerX, 174);

  // A still bullet low in the field, well away from the slot.
  gBullets[0] = EnemyBullet{150.0, 420.0, 0.0, 0.0, 0, 1};
  ASSERT_EQ(PlayFrame(), 0);
  ASSERT_EQ(LiveBullets(), 1);
  int shown = 0;
  for (const auto& [x, y] : text) shown += KitTestPixel(x, y) == kWhite;
  EXPECT_EQ(shown, static_cast<int>(text.size())) << "text pixels white in the presented frame";

  gBullets[0].active = 0;
  ASSERT_EQ(PlayFrame(), 0);
  ASSERT_EQ(LiveBullets(), 0) << "an enemy fired in the frame meant to have no bullet";
  int white = 0;
  for (const auto& [x, y] : text) white += KitTestPixel(x, y) == kWhite;
  EXPECT_EQ(white, 0) << "white text pixels in a frame without a bullet";
}

// Drawn over two different grounds, a see-through pixel of the overlay shows each ground.
TEST_F(Art, OverlayShowsTheFieldAndTheWarningSlotAndNothingElse) {
  const Points text = WarningTextPixels();
  ASSERT_FALSE(text.empty());
  Box textBox;
  for (const auto& [x, y] : text) textBox.Add(x, y);

  const int overlay = LoadImageFile("DATA\\TOP10.png", 0);
  ASSERT_GT(overlay, 0);
  std::vector<std::uint32_t> over[2];
  const std::uint32_t grounds[2] = {0xFFFFFFFFu, 0xFF10C020u};
  for (int i = 0; i < 2; i++) {
    DrawImage(0, 0, KitTestMakeImage(kScreenWidth, kScreenHeight, grounds[i]), 0);
    DrawImage(0, 0, overlay, 1);
    over[i].assign(KitTestBackBuffer(), KitTestBackBuffer() + kScreenWidth * kScreenHeight);
  }
  auto seeThrough = [&](int x, int y) { return over[0][y * kScreenWidth + x] != over[1][y * kScreenWidth + x]; };
  auto clear = [&](int x, int y) {
    return over[0][y * kScreenWidth + x] == (grounds[0] & kWhite) && over[1][y * kScreenWidth + x] == (grounds[1] & kWhite);
  };

  // The slot: every lit pixel of the text, and the text line it stands in, wholly clear.
  for (const auto& [x, y] : text) ASSERT_TRUE(clear(x, y)) << x << "," << y;
  // Outside the field only the slot lets anything through: the text's box and a small margin.
  const int margin = 2;
  long field = 0, leaks = 0;
  Box leak;
  for (int y = 0; y < kScreenHeight; y++)
    for (int x = 0; x < kScreenWidth; x++) {
      if (x >= kFieldLeft && x <= kFieldRight) {
        field += !clear(x, y);
        continue;
      }
      if (!seeThrough(x, y)) continue;
      const bool inSlot = x >= textBox.x0 - margin && x <= textBox.x1 + margin && y >= textBox.y0 - margin &&
                          y <= textBox.y1 + margin;
      if (!inSlot) leaks++, leak.Add(x, y);
    }
  EXPECT_EQ(field, 0) << "pixels of the field covered by the overlay";
  EXPECT_EQ(leaks, 0) << "see-through pixels outside the field and the slot, within x " << leak.x0 << ".."
                      << leak.x1 << ", y " << leak.y0 << ".." << leak.y1;
}

TEST_F(Art, ClearPictureSitsInTheMiddleOfTheField) {
  const int clearImage = LoadImageFile("DATA\\clear.png", 0);
  ASSERT_GT(clearImage, 0);
  ClearTarget();
  DrawImage(150, 185, clearImage, 1);  // where the stage clear draws it
  Box drawn;
  for (int y = 0; y < kScreenHeight; y++)
    for (int x = 0; x < kScreenWidth; x++)
      if (KitTestPixel(x, y) != 0) drawn.Add(x, y);
  ASSERT_GE(drawn.x1, drawn.x0) << "nothing drawn";
  EXPECT_GE(drawn.x0, kFieldLeft);
  EXPECT_LE(drawn.x1, kFieldRight);
  // Twice the middle, so that half pixels count: the field's middle is 255.5.
  EXPECT_NEAR(drawn.x0 + drawn.x1, kFieldLeft + kFieldRight, 2) << "drawn from x " << drawn.x0 << " to " << drawn.x1;
}

// The two frames alternate every frame while a shot charges, centred on the enemy: the second
// must change much of what the first shows, not a few pixels at the gun.
TEST_F(Art, ChargingFramesDifferAtAGlance) {
  for (int kind = 1; kind <= 5; kind++) {
    SCOPED_TRACE("image kind " + std::to_string(kind));
    const int calm = LoadImageFile(("DATA\\teki00" + std::to_string(kind) + ".png").c_str(), 0);
    const int charging = LoadImageFile(("DATA\\teki01" + std::to_string(kind) + ".png").c_str(), 0);
    ASSERT_GT(calm, 0);
    ASSERT_GT(charging, 0);
    std::vector<std::uint32_t> frames[2];
    for (int i = 0; i < 2; i++) {
      ClearTarget();
      DrawImageRotated(200, 200, 1.0, 0.0, i == 0 ? calm : charging, 1, 0);
      for (int y = 170; y < 230; y++)
        for (int x = 170; x < 230; x++) frames[i].push_back(KitTestPixel(x, y));
    }
    int visible = 0, changed = 0;
    for (size_t p = 0; p < frames[0].size(); p++) {
      const std::uint32_t a = frames[0][p], b = frames[1][p];
      visible += a != 0;
      int distance = 0;
      for (int shift : {0, 8, 16}) distance += std::abs(static_cast<int>((a >> shift) & 255u) - static_cast<int>((b >> shift) & 255u));
      changed += distance >= 96;
    }
    ASSERT_GT(visible, 100);
    EXPECT_GE(changed, visible) << "pixels changed strongly: " << changed << ", pixels of the calm frame: " << visible;
  }
}

}  // namespace
