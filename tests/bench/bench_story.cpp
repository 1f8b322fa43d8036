// The story reader on a full table's worth of rows (10,010), without its loading frames.
//
// The reader shows a loading frame after every row: ClearTarget, the loading picture and
// PresentFrame. The clear of an 800 x 512 buffer costs far more than reading a row, so here it
// is left out: this program is linked with ClearTarget wrapped (-Wl,--wrap), and the wrapper
// skips the clear while the reader is timed. The reader also runs from a folder without the
// loading pictures, so what remains of each frame is a draw of handle -1 and a headless present.
// BM_StoryLoadingFrames times the 10,010 frames as they are otherwise, clear included.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "game.h"
#include "kit.h"
#include "testing.h"

namespace {

constexpr int kRows = 10010;

bool gSkipClear = false;

}  // namespace

// Every other caller gets the real clear.
extern "C" int __real__Z11ClearTargetv();
extern "C" int __wrap__Z11ClearTargetv() { return gSkipClear ? 0 : __real__Z11ClearTargetv(); }

namespace {

// A temporary folder holding a story file of kRows rows in the style of the game's own
// timetables; removed at exit.
const std::string& StoryFilePath() {
  static std::string path;
  if (!path.empty()) return path;
  char dir[] = "/tmp/velkorand-bench-XXXXXX";
  if (!mkdtemp(dir)) std::abort();
  path = std::string(dir) + "/story.csv";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fputs("time,hp,kind,x,y,vx,vy,-,image,size,life,angle,p1,p2,p3\n", f);
  std::fputs("// enemy timetable\n", f);
  for (int r = 0; r < kRows; r++) {
    if (r % 50 == 0) std::fputs("/ wave\n", f);
    std::fprintf(f, "%d,%d,%d,%d.%d,%d,%d,%d,0,%d,%d,%d,%d,%d,0,0\n", 1 + r % 9199, 1 + r % 4, 1 + r % 14,
                 80 + r % 360, r % 10, -32 + r % 40, r % 5 - 2, 1 + r % 3, 1 + r % 5, 32, 300 + r % 400,
                 (r * 15) % 360, r % 3);
  }
  std::fclose(f);
  std::atexit([] {
    std::remove(path.c_str());
    rmdir(path.substr(0, path.rfind('/')).c_str());
  });
  return path;
}

// The working directory for the duration: one without the loading pictures.
class InFolderOf {
 public:
  explicit InFolderOf(const std::string& file) {
    if (!getcwd(previous_, sizeof previous_) || chdir(file.substr(0, file.rfind('/')).c_str()) != 0)
      std::abort();
  }
  ~InFolderOf() {
    if (chdir(previous_) != 0) std::abort();
  }

 private:
  char previous_[4096];
};

// The kit names every picture it leaves out on stderr; here that is every loading picture, by
// design, so those lines are dropped while the benchmark runs.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(2)) {
    std::fflush(stderr);
    if (std::FILE* null = std::fopen("/dev/null", "w")) {
      dup2(fileno(null), 2);
      std::fclose(null);
    }
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) dup2(saved_, 2), close(saved_);
  }

 private:
  int saved_;
};

void BM_StoryReader(benchmark::State& state) {
  StartHeadlessKit();
  const std::string& path = StoryFilePath();
  InFolderOf folder(path);
  QuietStderr quiet;
  gStageNumber = 1;
  long frames = 0;
  gSkipClear = true;
  for (auto _ : state) {
    const int before = KitTestPresentedFrames();
    LoadStoryFile(path.c_str());
    frames += KitTestPresentedFrames() - before;
  }
  gSkipClear = false;
  if (frames != static_cast<long>(kRows) * state.iterations()) state.SkipWithError("not every row was read");
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_StoryReader)->Unit(benchmark::kMillisecond);

// The 10,010 loading frames alone, with their clears, as the reader shows them without the
// pictures.
void BM_StoryLoadingFrames(benchmark::State& state) {
  StartHeadlessKit();
  InFolderOf folder(StoryFilePath());
  QuietStderr quiet;
  const int picture = LoadImageFile("DATA\\load.png", 0);  // -1 here, as in the reader
  for (auto _ : state) {
    for (int r = 0; r < kRows; r++) {
      ClearTarget();
      DrawImage(0, 0, picture, 1);
      PresentFrame();
    }
  }
}
BENCHMARK(BM_StoryLoadingFrames)->Unit(benchmark::kMillisecond);

}  // namespace
