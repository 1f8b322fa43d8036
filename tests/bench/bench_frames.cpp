// Frame costs: the worst frame with every table full, a typical frame and a whole stage of
// stage 1, and the cost of writing every pixel of the screen once as the yardstick.
#include <cstdint>
#include <cstring>

#include "bench_support.h"
#include "game.h"
#include "kit.h"
#include "testing.h"

namespace {

// Every table full and every object on screen. Nothing is destroyed in the frame (hit points
// are high) and no bullet expires (ages 1 to 98 become 2 to 99), so the frame presents once.
void FillEveryTable() {
  SetRandomState(12345u);
  gStageNumber = 1;
  gFrameCount = 5000;
  gLife = 20;
  gMusicStarted = 1;
  gPoweredUp = 0;
  gPlayerX = 260;
  gPlayerY = 300;
  gMouseButtons = gPrevMouseButtons = 0;
  gScrollRow = 400;
  gScrollPixel = 7;
  // Every cell of the map a tile; no trigger tiles, whose spawns would find no free slot anyway.
  for (int r = 0; r < kMapRows; r++)
    for (int j = 0; j < kMapColumns; j++) gMap[r][j] = (r * kMapColumns + j) % 80;
  InitStars();

  const int kinds[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 50, 51};
  const int images[6] = {1, 2, 3, 4, 5, 100};
  for (int i = 0; i < kMaxEnemies; i++) {
    Enemy& e = gEnemies[i];
    e = Enemy{};
    e.kind = kinds[i % 16];
    e.hp = 1000000;
    e.x = 90 + (i * 53) % 340;
    e.y = 40 + (i * 97) % 420;
    e.vx = (i % 5) - 2;
    e.vy = i % 3;
    e.imageKind = images[i % 6];
    e.size = i % 2 ? 64 : 32;
    e.lifetime = 1000;
    e.angle = (i * 37) % 360;
    e.scale = 0.55f + 0.05f * static_cast<float>(i % 10);  // drawn scaled, 0.55 to 1.0
    e.animFlag = i % 2;
    e.fireTimer = i % 3 == 0 ? 0 : 50;
    e.orbitRadius = i % 2 ? 150 : 100;
    e.orbitAngle = (i * 7) % 360;
    e.active = 1;
  }
  const int mapImages[3] = {101, 105, 110};
  for (int i = 0; i < kMaxMapEnemies; i++)
    gMapEnemies[i] = MapEnemy{100, 1000000, i % 16, -60 + (i * 37) % 540, mapImages[i % 3],
                              i % 2 ? 64 : 32, i % 5 == 0 ? 2 : 1};
  for (int i = 0; i < kMaxBullets; i++)
    gBullets[i] = EnemyBullet{80.0 + (i * 71) % 360, 40.0 + (i * 89) % 420, ((i % 7) - 3) * 0.5,
                              ((i % 5) - 2) * 0.5, 1 + i % 98, 1};
  for (int i = 0; i < kMaxExplosions; i++)
    gExplosions[i] = Effect{-40.0 + (i * 61) % 800, -40.0 + (i * 43) % 500, i % 5, i % 15, 1};
  for (int i = 0; i < kMaxMapExplosions; i++)
    gMapExplosions[i] = MapExplosion{static_cast<double>(i % 16), -30.0 + (i * 41) % 500, i % 2 ? 64 : 32,
                                     i % 5, i % 15, 1};
  for (int i = 0; i < kMaxShots; i++) gShots[i] = PlayerShot{80 + (i * 113) % 360, 31 + (i * 67) % 450, 0, 1};
  for (int i = 0; i < kMaxHitSparks; i++)
    gHitSparks[i] = Effect{80.0 + (i * 29) % 360, 31.0 + (i * 31) % 450, i % 2, i % 4, 1};
  gPowerItem = PowerItem{200, 1000000, 200.0, 200.0, 30.0, 1};
  for (double& scale : gHudScale) scale = 2.0;
}

void BM_WorstFrame(benchmark::State& state) {
  if (!NeedGameData(state)) return;
  StartHeadlessKit();
  gStageNumber = 0;
  StartStage1();
  KitTestSetCursor(260, 300);
  // Once untimed: the kit renders each glyph of the texts the first time it is drawn.
  FillEveryTable();
  PlayFrame();
  long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FillEveryTable();
    const int before = KitTestPresentedFrames();
    state.ResumeTiming();
    StartCountingAllocations();
    PlayFrame();
    allocations += StopCountingAllocations();
    state.PauseTiming();
    if (KitTestPresentedFrames() - before != 1) state.SkipWithError("a frame of its own was presented");
    state.ResumeTiming();
  }
  if (AllocationsCounted())
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WorstFrame)->Unit(benchmark::kMillisecond);

// Frames of stage 1 one after another as the scripted player plays; life is set high so that
// the stage runs all its frames. A stage that ends is started again outside the timing.
void BM_Stage1Frame(benchmark::State& state) {
  if (!NeedGameData(state)) return;
  StartHeadlessKit();
  gStageNumber = 0;
  gScore = 0;
  gLife = 1000000;
  StartStage1();
  long allocations = 0, framesAllocating = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ScriptPlayer(gFrameCount);
    state.ResumeTiming();
    StartCountingAllocations();
    const bool more = PlayFrame() == 0;
    const long made = StopCountingAllocations();
    allocations += made;
    if (made != 0) framesAllocating++;
    if (!more) {
      state.PauseTiming();
      gStageNumber = 0;
      StartStage1();
      state.ResumeTiming();
    }
  }
  if (AllocationsCounted()) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    // Glyphs drawn for the first time are rendered and kept by the kit: only early frames of
    // the first pass allocate.
    state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                           benchmark::Counter::kIsRate);
}
// One whole stage: frames 1 to 9,199 (the 9,200th ends in the stage clear).
BENCHMARK(BM_Stage1Frame)->Iterations(9199)->Repetitions(3)->Unit(benchmark::kMicrosecond);

// RunStage1 itself, stage start to stage clear, with the scripted player.
void BM_WholeStage1(benchmark::State& state) {
  if (!NeedGameData(state)) return;
  StartHeadlessKit();
  KitTestOnPresent([](int presented) { ScriptPlayer(presented); });
  long frames = 0, presented = 0;
  for (auto _ : state) {
    gStageNumber = 0;
    gScore = 0;
    gLife = 1000000;
    const int before = KitTestPresentedFrames();
    if (RunStage1() != kOutcomeCleared) state.SkipWithError("the stage did not end in its clear");
    presented += KitTestPresentedFrames() - before;
    frames += gFrameCount;
  }
  KitTestOnPresent(nullptr);
  state.counters["play_frames_per_second"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["presents_per_second"] =
      benchmark::Counter(static_cast<double>(presented), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeStage1)->Iterations(2)->Unit(benchmark::kMillisecond);

// The yardstick: every pixel of an 800 x 512 screen written once.
void BM_WriteEveryPixel(benchmark::State& state) {
  std::uint32_t colour = 0x102030u;
  for (auto _ : state) WriteEveryPixel(colour++);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kScreenWidth * kScreenHeight * 4);
}
BENCHMARK(BM_WriteEveryPixel)->Unit(benchmark::kMicrosecond);

// Two whole-screen operations of every frame: clearing, and the frame overlay (800 x 512,
// drawn with black as transparent).
void BM_ClearTarget(benchmark::State& state) {
  StartHeadlessKit();
  for (auto _ : state) ClearTarget();
}
BENCHMARK(BM_ClearTarget)->Unit(benchmark::kMicrosecond);

void BM_FrameOverlay(benchmark::State& state) {
  if (!NeedGameData(state)) return;
  StartHeadlessKit();
  const int overlay = LoadImageFile("DATA\\TOP10.png", 0);
  for (auto _ : state) DrawImage(0, 0, overlay, 1);
  ReleaseImage(overlay);
}
BENCHMARK(BM_FrameOverlay)->Unit(benchmark::kMicrosecond);

}  // namespace
