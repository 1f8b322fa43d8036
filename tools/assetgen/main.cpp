// Makes every file in data/: art, sound, tile maps and enemy timetables, the same bytes on every run.
#include <cstdio>
#include <string>

#include "assetgen.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: assetgen DATA_DIR\n");
    return 2;
  }
  const std::string dataDir = argv[1];
  int failures = 0;
  failures += MakeArt(dataDir);
  failures += MakeAudio(dataDir);
  failures += MakeLevels(dataDir);
  return failures == 0 ? 0 : 1;
}
