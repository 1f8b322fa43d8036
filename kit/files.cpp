// Byte-wise file reading and the on-screen message log (mirrored to stderr).
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "internal.h"

namespace kit {
namespace {

constexpr int kMaxOpenFiles = 16;
constexpr int kLogLines = 32;
constexpr int kLogLineLength = 256;

struct ReadFile {
  FILE* file = nullptr;
  bool ended = false;  // once the end was met, every later read gives -1 as well
};
ReadFile gFiles[kMaxOpenFiles];

// The on-screen log: the last lines written, oldest first at gLogFirst.
char gLog[kLogLines][kLogLineLength];
int gLogFirst = 0, gLogCount = 0, gLogColumn = 0;

void LogChar(char c) {
  if (gLogCount == 0) gLogCount = 1;
  char* line = gLog[(gLogFirst + gLogCount - 1) % kLogLines];
  if (c == '\n') {
    if (gLogCount == kLogLines) {
      gLogFirst = (gLogFirst + 1) % kLogLines;
    } else {
      gLogCount++;
    }
    gLog[(gLogFirst + gLogCount - 1) % kLogLines][0] = '\0';
    gLogColumn = 0;
    return;
  }
  if (gLogColumn < kLogLineLength - 1) {
    line[gLogColumn++] = c;
    line[gLogColumn] = '\0';
  }
}

}  // namespace

std::string MapPath(const char* path) {
  std::string mapped = path ? path : "";
  for (char& c : mapped)
    if (c == '\\') c = '/';
  return mapped;
}

void CloseAllFiles() {
  for (ReadFile& f : gFiles) {
    if (f.file) std::fclose(f.file);
    f = ReadFile{};
  }
}

}  // namespace kit

using namespace kit;

int OpenReadFile(const char* path, int) {
  if (!path) return 0;
  for (int i = 0; i < kMaxOpenFiles; i++) {
    if (gFiles[i].file) continue;
    FILE* f = std::fopen(MapPath(path).c_str(), "rb");
    if (!f) return 0;
    gFiles[i].file = f;
    gFiles[i].ended = false;
    return i + 1;
  }
  return 0;
}

int ReadFileByte(int handle) {
  if (handle <= 0 || handle > kMaxOpenFiles) return -1;
  ReadFile& f = gFiles[handle - 1];
  if (!f.file || f.ended) return -1;
  const int c = std::fgetc(f.file);
  if (c == EOF) {
    f.ended = true;
    return -1;
  }
  return c;
}

int CloseReadFile(int handle) {
  if (handle <= 0 || handle > kMaxOpenFiles || !gFiles[handle - 1].file) return -1;
  std::fclose(gFiles[handle - 1].file);
  gFiles[handle - 1] = ReadFile{};
  return 0;
}

int PrintToScreenLog(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::fputs(text, stderr);
  std::fflush(stderr);
  for (const char* p = text; *p; p++) LogChar(*p);
  return 0;
}
