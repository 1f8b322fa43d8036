// exit, fopen, fdopen and fclose, wrapped at link time for the fuzz targets. Outside RunTrappingExit
// they pass straight through, so libFuzzer's own exit still ends the process.
#include "exit_trap.h"

#include <csetjmp>
#include <cstdio>

#include "kit.h"

namespace {

std::jmp_buf gJump;
bool gArmed = false;
int gStatus = 0;
// Files fopen'd or fdopen'd while a body runs; a reader has at most one or two open at once.
std::FILE* gOpen[32];

// Far more than the kit ever has open: CloseReadFile ignores handles it does not know.
constexpr int kKitFileHandles = 256;

}  // namespace

extern "C" {

[[noreturn]] void __real_exit(int status);
std::FILE* __real_fopen(const char* path, const char* mode);
std::FILE* __real_fdopen(int fd, const char* mode);
int __real_fclose(std::FILE* file);

[[noreturn]] void __wrap_exit(int status) {
  if (!gArmed) __real_exit(status);
  gArmed = false;
  gStatus = status;
  std::longjmp(gJump, 1);
}

static std::FILE* Track(std::FILE* file) {
  if (file && gArmed)
    for (std::FILE*& slot : gOpen)
      if (!slot) {
        slot = file;
        break;
      }
  return file;
}

std::FILE* __wrap_fopen(const char* path, const char* mode) { return Track(__real_fopen(path, mode)); }

// The kit opens a descriptor, checks it is a regular file, then makes it a FILE.
std::FILE* __wrap_fdopen(int fd, const char* mode) { return Track(__real_fdopen(fd, mode)); }

int __wrap_fclose(std::FILE* file) {
  for (std::FILE*& slot : gOpen)
    if (slot == file) slot = nullptr;
  return __real_fclose(file);
}

}  // extern "C"

bool RunTrappingExit(void (*body)(), int* status) {
  // volatile: it changes between setjmp and the longjmp back.
  volatile bool exited = false;
  gStatus = 0;
  if (setjmp(gJump) == 0) {
    gArmed = true;
    body();
    gArmed = false;
  } else {
    exited = true;
    // The kit's table first, so it forgets the files before they are closed under it.
    for (int h = 1; h <= kKitFileHandles; h++) CloseReadFile(h);
    for (std::FILE*& slot : gOpen)
      if (slot) {
        __real_fclose(slot);
        slot = nullptr;
      }
  }
  // A reader that returns must have closed what it opened: over millions of runs a forgotten
  // file would use up the descriptors.
  for (std::FILE*& slot : gOpen)
    if (slot) {
      std::fprintf(stderr, "fuzz: the reader returned with a file still open\n");
      __builtin_trap();
    }
  *status = gStatus;
  return exited;
}

// fontconfig keeps its configuration for the life of the process, and the kit's text start
// loads it; that is not the readers' memory.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
