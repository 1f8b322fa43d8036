// Shared helpers for the game's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game.h"
#include "kit.h"
#include "testing.h"

// The source tree's data/ folder, where the game's own files live.
std::string DataDir();

// Zeroes every table, scalar and handle slot, as at program start, and puts the generator
// back to its start (so the next value drawn is 130).
void ResetGameState();

// Sets the generator so that its next draws give raw values (0..32767) inside the given
// inclusive ranges, one range per draw. Up to two narrow ranges are always reachable; more
// only when the later ranges are wide. Returns false when no state was found.
bool PrimeRandom(const std::vector<std::pair<int, int>>& rawRanges);

// The raw values for which RandomRange(lo, hi) returns want.
std::pair<int, int> RawFor(int lo, int hi, int want);

// Changes the working directory for the lifetime of the object.
class ScopedChdir {
 public:
  explicit ScopedChdir(const std::string& dir);
  ~ScopedChdir();
  ScopedChdir(const ScopedChdir&) = delete;
  ScopedChdir& operator=(const ScopedChdir&) = delete;

 private:
  std::string previous_;
};

// A fresh empty directory under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // Writes a file (folders created as needed) relative to the directory.
  void Write(const std::string& relative, const std::string& bytes) const;

 private:
  std::string path_;
};

// A file's whole contents, empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// Small asset files made in memory, to be written with TempDir::Write: a PNG (argb, 8 bits per
// channel) and a 24-bit BMP (rgb), solid or from pixels given row by row from the top; and a
// 16-bit mono WAV, silent or a square wave of the given period (in samples) and amplitude, or
// from samples given in order.
std::string PngBytes(int width, int height, std::uint32_t argb);
std::string PngBytes(int width, int height, const std::vector<std::uint32_t>& pixels);
std::string BmpBytes(int width, int height, std::uint32_t rgb);
std::string BmpBytes(int width, int height, const std::vector<std::uint32_t>& pixels);
std::string WavBytes(int milliseconds, int rate = 22050, int periodSamples = 0, int amplitude = 0);
std::string WavBytes(int rate, const std::vector<std::int16_t>& samples);

// The calls of one kind in the kit's call log.
std::vector<KitCall> CallsOf(KitOp op);

// Kit started headless with the call log on, game state reset; everything ended afterwards.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override { StartKit(); }
  void TearDown() override;
  // Starts the kit afresh as SetUp does, for tests that need a fresh start per case.
  void StartKit();
  // Set in a fixture's constructor: frames paced as in a window, on the virtual clock.
  bool pacedLikeAWindow = false;
};

// The same, working in the game's own data/ folder.
class DataTest : public GameTest {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  std::unique_ptr<ScopedChdir> chdir_;
};
