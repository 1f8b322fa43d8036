// Where the pictures go: every writer counts its failures, as MakeArt reports them.
#pragma once

#include <string>

#include "canvas.h"

namespace art {

class Output {
 public:
  explicit Output(std::string dataDir) : dir_(std::move(dataDir)) {}
  // name is relative to the data folder, e.g. "DATA/teki001.png".
  void Png(const std::string& name, const Canvas& img, bool withAlpha = true);
  void Bmp(const std::string& name, const Canvas& img);
  int Failures() const { return failures_; }

 private:
  bool Prepare(const std::string& name);
  void Report(const std::string& name, bool ok);
  std::string dir_;
  int failures_ = 0;
};

}  // namespace art
