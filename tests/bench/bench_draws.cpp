// What a typical frame of stage 1 costs in screen-writes. The scripted player plays the stage
// once with the kit's call log on; the drawing calls of every 25th frame are kept and replayed,
// and each pass over them is followed by as many passes of the yardstick (every pixel of the
// screen written once), so that frames and yardstick share the machine's state of the moment
// and their ratio moves less than the times themselves on a busy machine. Both are timed in the
// thread's processor time, which leaves out the time that other programs take the core away.
//
// Besides the whole frame, each kind of drawing is replayed alone, which tells where the
// screen-writes go: the clear, the frame overlay, plain images (tiles, stars, shots, map
// enemies, effects), turned and scaled images (enemies, the power item, the panel digits), and
// the rest (text, beams, bullets).
#include <time.h>

#include <cstdint>
#include <vector>

#include "bench_support.h"
#include "game.h"
#include "kit.h"
#include "testing.h"

namespace {

double ThreadSeconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

enum Kind : unsigned {
  kClear = 1,
  kOverlay = 2,
  kPlain = 4,
  kTurned = 8,
  kOther = 16,
  kEveryKind = 31,
};

struct Sample {
  std::vector<std::vector<KitCall>> frames;
  bool ready = false;
};

Kind KindOf(const KitCall& call) {
  switch (call.op) {
    case KitOp::Clear: return kClear;
    case KitOp::DrawImage: return call.handle == gFrameImage ? kOverlay : kPlain;
    case KitOp::DrawImageRotated: return kTurned;
    default: return kOther;
  }
}

// Stage 1 played once; its images stay loaded afterwards, since no other stage starts.
const Sample& Stage1Sample() {
  static Sample sample;
  if (sample.ready) return sample;
  StartHeadlessKit();
  gStageNumber = 0;
  gScore = 0;
  gLife = 1000000;
  StartStage1();
  KitTestLogCalls(true);
  for (int frame = 1; frame < 9200; frame++) {
    KitTestClearCalls();
    ScriptPlayer(gFrameCount);
    if (PlayFrame() != 0) break;
    if (frame % 25 != 0) continue;
    std::vector<KitCall> draws;
    for (const KitCall& call : KitTestCalls())
      if (call.op == KitOp::Clear || call.op == KitOp::DrawImage || call.op == KitOp::DrawImageRotated ||
          call.op == KitOp::DrawSegment || call.op == KitOp::DrawCircle || call.op == KitOp::DrawText)
        draws.push_back(call);
    sample.frames.push_back(std::move(draws));
  }
  KitTestLogCalls(false);
  KitTestClearCalls();
  sample.ready = true;
  return sample;
}

void Replay(const std::vector<KitCall>& calls, unsigned kinds) {
  for (const KitCall& call : calls) {
    if (!(KindOf(call) & kinds)) continue;
    switch (call.op) {
      case KitOp::Clear: ClearTarget(); break;
      case KitOp::DrawImage: DrawImage(call.x, call.y, call.handle, call.type); break;
      case KitOp::DrawImageRotated:
        DrawImageRotated(call.x, call.y, call.scale, call.angle, call.handle, call.type, 0);
        break;
      case KitOp::DrawSegment: DrawSegment(call.x, call.y, call.x2, call.y2, call.color, call.type); break;
      case KitOp::DrawCircle: DrawCircleAt(call.x, call.y, call.x2, call.color, call.type); break;
      case KitOp::DrawText: DrawTextAt(call.x, call.y, call.text.c_str(), call.color, 0); break;
      default: break;
    }
  }
}

void BM_Stage1Draws(benchmark::State& state, unsigned kinds) {
  if (!NeedGameData(state)) return;
  const Sample& sample = Stage1Sample();
  const long frames = static_cast<long>(sample.frames.size());
  if (frames == 0) {
    state.SkipWithError("the stage ended before its first sampled frame");
    return;
  }
  // Once untimed: the kit renders each glyph the first time it is drawn.
  for (const auto& calls : sample.frames) Replay(calls, kinds);
  double drawing = 0, writing = 0;
  std::uint32_t colour = 0x102030u;
  for (auto _ : state) {
    const double start = ThreadSeconds();
    for (const auto& frame : sample.frames) Replay(frame, kinds);
    const double drawn = ThreadSeconds();
    for (long i = 0; i < frames; i++) WriteEveryPixel(colour++);
    const double written = ThreadSeconds();
    drawing += drawn - start;
    writing += written - drawn;
    state.SetIterationTime(drawn - start);
  }
  long calls = 0;
  for (const auto& frame : sample.frames)
    for (const KitCall& call : frame) calls += (KindOf(call) & kinds) != 0;
  const double passes = static_cast<double>(frames * state.iterations());
  const double frameMicros = drawing * 1e6 / passes, writeMicros = writing * 1e6 / passes;
  state.counters["frame_us"] = frameMicros;
  state.counters["screen_writes"] = frameMicros / writeMicros;
  state.counters["write_us"] = writeMicros;
  state.counters["calls_per_frame"] = static_cast<double>(calls) / static_cast<double>(frames);
}
// Times are for the whole sample, in processor time; frame_us is per frame.
void Timed(benchmark::internal::Benchmark* b) { b->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond); }
BENCHMARK_CAPTURE(BM_Stage1Draws, frame, unsigned{kEveryKind})->Apply(Timed);
BENCHMARK_CAPTURE(BM_Stage1Draws, clear, unsigned{kClear})->Apply(Timed);
BENCHMARK_CAPTURE(BM_Stage1Draws, overlay, unsigned{kOverlay})->Apply(Timed);
BENCHMARK_CAPTURE(BM_Stage1Draws, plain_images, unsigned{kPlain})->Apply(Timed);
BENCHMARK_CAPTURE(BM_Stage1Draws, turned_images, unsigned{kTurned})->Apply(Timed);
BENCHMARK_CAPTURE(BM_Stage1Draws, text_and_shapes, unsigned{kOther})->Apply(Timed);

}  // namespace
