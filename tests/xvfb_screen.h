// Watching a real window under Xvfb: Xvfb started with -fbdir keeps its screen in a file, which
// a test maps and reads live while xdotool drives the real pointer and keyboard.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

// Reads pixels of Xvfb's screen file (an XWD image: a big-endian header, a colour map, then
// rows of 32-bit pixels).
class ScreenFile {
 public:
  ScreenFile() = default;
  ScreenFile(const ScreenFile&) = delete;
  ScreenFile& operator=(const ScreenFile&) = delete;
  ~ScreenFile() {
    if (data_) munmap(const_cast<unsigned char*>(data_), size_);
  }
  bool Open(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    struct stat st {};
    const bool ok = fstat(fd, &st) == 0 && st.st_size > 100;
    if (ok) {
      size_ = static_cast<size_t>(st.st_size);
      void* p = mmap(nullptr, size_, PROT_READ, MAP_SHARED, fd, 0);
      if (p != MAP_FAILED) data_ = static_cast<const unsigned char*>(p);
    }
    close(fd);
    if (!data_) return false;
    const std::uint32_t headerSize = Field(0), colours = Field(19);
    bytesPerLine_ = Field(12);
    pixels_ = headerSize + colours * 12;
    width_ = static_cast<int>(Field(4));
    height_ = static_cast<int>(Field(5));
    return Field(11) == 32 && pixels_ + bytesPerLine_ * Field(5) <= size_;
  }
  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint32_t Rgb(int x, int y) const {
    const unsigned char* p = data_ + pixels_ + static_cast<size_t>(y) * bytesPerLine_ + static_cast<size_t>(x) * 4;
    return (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
  }

 private:
  std::uint32_t Field(int index) const {
    const unsigned char* p = data_ + index * 4;
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
  }
  const unsigned char* data_ = nullptr;
  size_t size_ = 0;
  size_t pixels_ = 0;
  size_t bytesPerLine_ = 0;
  int width_ = 0, height_ = 0;
};

// The window's position from the output of `xdotool getwindowgeometry --shell`.
inline bool ReadGeometry(const std::string& path, int& x, int& y) {
  std::ifstream in(path);
  std::string line;
  bool gotX = false, gotY = false;
  while (std::getline(in, line)) {
    if (line.rfind("X=", 0) == 0) gotX = (x = std::atoi(line.c_str() + 2), true);
    if (line.rfind("Y=", 0) == 0) gotY = (y = std::atoi(line.c_str() + 2), true);
  }
  return gotX && gotY;
}
