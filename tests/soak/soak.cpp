// Soak run: the whole game headless for many stages in a row with the scripted pilot, watching
// the kit's live handles and the process's resident memory after every stage. Build it with
// sanitizers (make soak) so that a leak fails the run at exit.
//
//   velkorand_soak [stages]      (200 by default)
//
// Exits 0 when every stage was played, the handle count never rose above that of the first
// stages and resident memory stayed flat once the allocator's pools had filled.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "pilot.h"
#include "support.h"

namespace {

struct StageRecord {
  int stage;
  double seconds;  // since the start of the run
  int handles;
  double rssMiB;
  int score;
  int hits;
  int spawns;
};

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  const int stages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  // Resident memory is judged from here on: by then every pool and cache of the kit, SDL and
  // the sanitizer's quarantine has reached its working size.
  const int settledFrom = std::min(stages, 50);
  const double allowedGrowthMiB = 4.0;

  if (chdir(DataDir().c_str()) != 0) {
    std::perror("data folder");
    return 1;
  }
  KitTestUseHeadless();

  Pilot pilot;
  std::vector<StageRecord> records;
  const auto start = std::chrono::steady_clock::now();
  int titleFrames = 0;
  KitTestOnPresent([&](int) {
    if (gStageNumber == 0) {
      // The prompt comes with the title's 100th frame.
      if (++titleFrames == 99) KitTestTapKey(kKeyZ);
      return;
    }
    // The pilot keeps life up; a topped-up life at each stage start makes sure of it.
    if (gFrameCount == 2) gLife = 20;
    if (gFrameCount >= 9200 && (records.empty() || records.back().stage != gStageNumber)) {
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      records.push_back({gStageNumber, seconds, KitTestLiveHandles(), ResidentMiB(), gScore, gHitCount, gSpawnCount});
      const StageRecord& r = records.back();
      std::printf("stage %3d  %8.1f s  handles %4d  rss %7.1f MiB  score %9d  hits %4d  spawns %4d\n", r.stage,
                  r.seconds, r.handles, r.rssMiB, r.score, r.hits, r.spawns);
      std::fflush(stdout);
      // The next stage starts, loads and then ends at its first frame.
      if (gStageNumber >= stages) KitTestKey(kKeyEscape, true);
    }
    pilot.OnPresent();
  });

  const int status = WinMain();
  KitTestOnPresent(nullptr);
  const int handlesAfter = KitTestLiveHandles();
  KitTestReset();

  bool ok = status == 0 && static_cast<int>(records.size()) == stages;
  if (status != 0) std::printf("WinMain returned %d\n", status);
  if (static_cast<int>(records.size()) != stages)
    std::printf("played %zu stages of %d (life ran out?)\n", records.size(), stages);
  if (records.empty()) return 1;

  const int firstHandles = records.front().handles;
  int maxHandles = 0;
  for (const StageRecord& r : records) maxHandles = std::max(maxHandles, r.handles);
  std::printf("handles: %d after the first stage, at most %d, %d after shut-down\n", firstHandles, maxHandles,
              handlesAfter);
  if (maxHandles > firstHandles || handlesAfter != 0) ok = false;

  const double settled = records[settledFrom - 1].rssMiB;
  double highest = settled;
  for (size_t i = settledFrom - 1; i < records.size(); i++) highest = std::max(highest, records[i].rssMiB);
  std::printf("resident memory: %.1f MiB after stage 1, %.1f after stage %d, at most %.1f after it, %.1f at the end\n",
              records.front().rssMiB, settled, settledFrom, highest, records.back().rssMiB);
  if (highest - settled > allowedGrowthMiB) ok = false;

  std::printf("%s: %zu stages in %.1f s\n", ok ? "soak passed" : "soak FAILED", records.size(),
              records.back().seconds);
  return ok ? 0 : 1;
}
