// The map reader on arbitrary bytes: LoadMapFile reads a file that holds the input, then the
// scrolling map draws every row that a stage shows, so the tile indexing and the exit for
// tiles above 100 are reached too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "exit_trap.h"
#include "fuzz/input_file.h"
#include "fuzz/replay.h"
#include "game.h"
#include "kit.h"
#include "testing.h"

namespace {

InputFile* gInput = nullptr;

void LoadAndShow() {
  LoadMapFile(gInput->path());
  fuzzreplay::ShowStageMapRows();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  KitTestUseHeadless();
  if (StartLibrary() != 0) std::abort();
  SelectDrawTarget(kBackBuffer);
  gInput = new InputFile("map.txt");
  fuzzreplay::PutMapEnemyTemplates();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gInput->Put(data, size);
  int status = 0;
  // -10 (a row of sixteen tiles above 100) and -21 (such a tile drawn) are the reader's own
  // answers to bad data, not faults.
  if (RunTrappingExit(LoadAndShow, &status) && status != -10 && status != -21) {
    std::fprintf(stderr, "fuzz: the map reader ended the program with status %d\n", status);
    __builtin_trap();
  }
  return 0;
}
