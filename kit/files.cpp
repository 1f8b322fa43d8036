// Byte-wise file reading, and the message log, which goes to stderr: the game writes to it only
// just before it ends, so no message could stay on screen long enough to be read there.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "internal.h"

namespace kit {
namespace {

constexpr int kMaxOpenFiles = 16;

const char* gFileError = "";

std::FILE* Refuse(const char* why) {
  gFileError = why;
  return nullptr;
}

// A few words on why open() failed, for the error lines.
const char* OpenErrorText(int error) {
  switch (error) {
    case ENOENT: return "no such file";
    case ENOTDIR: return "a part of its path is not a folder";
    case EACCES: return "permission denied";
    case ELOOP: return "a loop of symbolic links";
    case ENAMETOOLONG: return "name too long";
    default: return std::strerror(error);
  }
}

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

std::FILE* OpenFile(const std::string& path, const char* mode) {
  // Open first and ask the open file what it is, so nothing can be swapped in between; without
  // O_NONBLOCK the open itself would wait for ever for a FIFO's writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Refuse(OpenErrorText(errno));
  struct stat info;
  const char* refused = nullptr;
  if (::fstat(fd, &info) != 0)
    refused = OpenErrorText(errno);
  else if (S_ISDIR(info.st_mode))
    refused = "a folder, not a file";
  else if (S_ISFIFO(info.st_mode))
    refused = "a FIFO, not a file";
  else if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
    refused = "a device, not a file";
  else if (!S_ISREG(info.st_mode))
    refused = "not a regular file";
  if (refused) {
    ::close(fd);
    return Refuse(refused);
  }
  // Reads of a regular file never wait anyway; clear the flag so stdio sees a plain file.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, mode);
  if (!file) {
    const int error = errno;
    ::close(fd);
    return Refuse(OpenErrorText(error));
  }
  gFileError = "";
  return file;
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
  if (!path) {
    Refuse("no file name");
    return 0;
  }
  for (int i = 0; i < kMaxOpenFiles; i++) {
    if (gFiles[i].file) continue;
    // The file is being loaded until it is closed.
    LoadBegins(path);
    FILE* f = OpenFile(MapPath(path), "rb");
    if (!f) {
      LoadEnds();
      return 0;
    }
    gFiles[i].file = f;
    gFiles[i].ended = false;
    return i + 1;
  }
  Refuse("too many files open");
  return 0;
}

std::FILE* OpenRegularFile(const char* path, const char* mode) {
  if (!path || !mode) return Refuse("no file name");
  // The kit does not see such a file closed: its load ends with the opening.
  const Loading loading(path);
  return OpenFile(path, mode);
}

const char* LastFileError() { return gFileError; }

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
  LoadEnds();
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
