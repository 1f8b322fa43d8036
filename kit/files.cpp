// Byte-wise file reading, and the message log, which goes to stderr: the game writes to it only
// just before it ends, so no message could stay on screen long enough to be read there.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "internal.h"

namespace kit {
namespace {

constexpr int kMaxOpenFiles = 16;

struct ReadFile {
  FILE* file = nullptr;
  bool ended = false;  // once the end was met, every later read gives -1 as well
};
ReadFile gFiles[kMaxOpenFiles];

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
  return 0;
}
