/*
 * Writes each picture under the data folder. Prepare creates any missing parent folders, and the
 * PNG or 24-bit BMP writer runs only if that succeeded. Report counts every failure of either step
 * and prints it to stderr.
 */
#include "output.h"

#include <cstdio>
#include <filesystem>

namespace art {

bool Output::Prepare(const std::string& name) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(dir_ + "/" + name).parent_path(), ec);
  return !ec;
}

void Output::Report(const std::string& name, bool ok) {
  if (!ok) {
    ++failures_;
    std::fprintf(stderr, "assetgen: cannot write %s/%s\n", dir_.c_str(), name.c_str());
  }
}

void Output::Png(const std::string& name, const Canvas& img, bool withAlpha) {
  Report(name, Prepare(name) && WritePng(img, dir_ + "/" + name, withAlpha));
}

void Output::Bmp(const std::string& name, const Canvas& img) {
  Report(name, Prepare(name) && WriteBmp24(img, dir_ + "/" + name));
}

}  // namespace art
