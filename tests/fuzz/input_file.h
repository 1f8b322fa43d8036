// The fuzz input as a file for the readers: it lives in memory (memfd) and the reader opens it
// again by its /proc path, so a run touches no disk.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

class InputFile {
 public:
  explicit InputFile(const char* name) {
    fd_ = memfd_create(name, 0);
    if (fd_ < 0) std::abort();
    std::snprintf(path_, sizeof path_, "/proc/self/fd/%d", fd_);
  }
  void Put(const std::uint8_t* data, std::size_t size) {
    if (ftruncate(fd_, 0) != 0) std::abort();
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
      if (n <= 0) std::abort();
      done += static_cast<std::size_t>(n);
    }
  }
  const char* path() const { return path_; }

 private:
  int fd_ = -1;
  char path_[64];
};
