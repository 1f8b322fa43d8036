// The story reader on arbitrary bytes: LoadStoryFile reads a file that holds the input, under
// the headless kit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "exit_trap.h"
#include "fuzz/input_file.h"
#include "game.h"
#include "kit.h"
#include "testing.h"

namespace {

InputFile* gInput = nullptr;

void LoadInput() { LoadStoryFile(gInput->path()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  KitTestUseHeadless();
  if (StartLibrary() != 0) std::abort();
  SelectDrawTarget(kBackBuffer);
  gInput = new InputFile("story.csv");
  gStageNumber = 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gInput->Put(data, size);
  int status = 0;
  // The reader's only exit is for a file that cannot be opened, and this one always can.
  if (RunTrappingExit(LoadInput, &status)) {
    std::fprintf(stderr, "fuzz: the story reader ended the program with status %d\n", status);
    __builtin_trap();
  }
  return 0;
}
