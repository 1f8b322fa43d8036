// Frame pacing, run by the window's own pacing code against the kit's virtual clock, so the order
// of showing and waiting and the 60 Hz grid are checked without any real time passing.
#include <cstdint>

#include "support.h"

namespace {

constexpr std::int64_t kPeriod = 1000000 / 60;  // µs, as the virtual clock counts them

struct Paced {
  std::int64_t called, shown, waitFrom, waitTo, returned;
};

class KitFrame : public GameTest {
 protected:
  KitFrame() { pacedLikeAWindow = true; }

  // One frame after `work` µs of the game's own work: when it was shown and how it waited.
  Paced Frame(std::int64_t work) {
    KitTestClearCalls();
    KitTestAdvanceClock(work);
    Paced p{KitTestVirtualMicros(), -1, -1, -1, -1};
    PresentFrame();
    p.returned = KitTestVirtualMicros();
    const auto& calls = KitTestCalls();
    EXPECT_EQ(calls.size(), 3u);
    if (calls.size() == 3u) {
      EXPECT_EQ(calls[0].op, KitOp::Present);
      EXPECT_EQ(calls[1].op, KitOp::Show) << "the frame is shown first";
      EXPECT_EQ(calls[2].op, KitOp::SlotWait) << "then the kit waits for the next frame's slot";
      p.shown = calls[1].x;
      p.waitFrom = calls[2].x;
      p.waitTo = calls[2].y;
    }
    return p;
  }
};

TEST_F(KitFrame, ShowsAtOnceThenWaitsOnASixtyHertzGrid) {
  struct Case {
    const char* what;
    std::int64_t work;    // µs of the game's work before PresentFrame
    std::int64_t waitTo;  // where the wait after showing ends: the next frame's slot, or at once if late
  };
  const Case cases[] = {
      {"the first frame starts the grid", 0, kPeriod},
      {"a frame with time to spare", 5000, 2 * kPeriod},
      {"a frame late by less than a period keeps the grid", kPeriod + 3000, 3 * kPeriod + 3000},
      {"so the next one catches up", 1000, 4 * kPeriod},
      {"an exact frame", kPeriod, 5 * kPeriod},
      {"after a long stall the late frame shows at once", 10 * kPeriod, 15 * kPeriod},
      {"and the grid starts again from it, without a burst", 0, 16 * kPeriod},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Paced p = Frame(c.work);
    EXPECT_EQ(p.shown, p.called) << "nothing waits before the frame is shown";
    EXPECT_EQ(p.waitFrom, p.called);
    EXPECT_EQ(p.waitTo, c.waitTo);
    EXPECT_EQ(p.returned, p.waitTo);
  }
}

TEST_F(KitFrame, KeepsSixtyFramesPerSecondOnAverage) {
  // Frames that take a varying share of their period, some a little over it; the first one, at
  // 7919 µs, starts the grid.
  std::int64_t work = 0;
  for (int frame = 0; frame < 600; frame++) {
    work = (work + 7919) % (kPeriod + 4000);
    KitTestAdvanceClock(work);
    PresentFrame();
  }
  // Still on the grid: a frame with no work waits for the 601st slot.
  EXPECT_EQ(Frame(0).waitTo, 7919 + 601 * kPeriod);
  EXPECT_EQ(KitTestPresentedFrames(), 601);
}

TEST(KitFrameHeadless, UnpacedFramesTakeNoTimeAndLogNoPacing) {
  KitTestReset();
  KitTestUseHeadless();
  ASSERT_EQ(StartLibrary(), 0);
  KitTestLogCalls(true);
  for (int i = 0; i < 3; i++) PresentFrame();
  EXPECT_EQ(KitTestVirtualMicros(), 0);
  EXPECT_EQ(CallsOf(KitOp::Present).size(), 3u);
  EXPECT_TRUE(CallsOf(KitOp::Show).empty());
  EXPECT_TRUE(CallsOf(KitOp::SlotWait).empty());
  KitTestReset();
}

}  // namespace
