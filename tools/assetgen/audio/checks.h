// Measurements of a finished sound, taken from the very samples that go into the file (or that
// come back out of the MP3), so that a level, length or seam problem fails the build of data/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

struct Measurement {
  double seconds = 0;
  double peak = 0;       // fraction of full scale
  double rms = 0;        // fraction of full scale
  double seamStep = 0;   // jump from the last sample to the first, as a loop plays it
  double usualStep = 0;  // 99.9th percentile of the jumps between neighbouring samples
  double firstLevel = 0;  // the first sample
  double lastLevel = 0;  // the last sample
};

Measurement Measure(const std::vector<int16_t>& pcm);

struct Limits {
  double minSeconds;
  double maxSeconds;
  double maxPeak;
  // A loop's seam must be no rougher than the sound itself; a one-shot sound must start and end
  // in silence, or it clicks.
  bool loop;
};

// What is wrong with a sound, one line per problem; empty when it passes.
std::vector<std::string> Problems(const Measurement& m, const Limits& limits);

double Decibels(double fraction);

}  // namespace audio
