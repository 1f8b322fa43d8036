/*
 * Reduces 16-bit PCM to a Measurement of length, peak, RMS and sample-to-sample jumps, with all
 * levels expressed as fractions of 32768. Problems then compares that Measurement with Limits and
 * turns each failure into a readable line. It only reads the finished Measurement.
 */
#include "checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "synth.h"

namespace audio {

namespace {

constexpr double kFullScale = 32768.0;
constexpr double kSilence = 0.002;  // -54 dBFS: a jump this small from or to silence is inaudible

std::string Num(double v, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

}  // namespace

double Decibels(double fraction) { return fraction > 0 ? 20.0 * std::log10(fraction) : -200.0; }

Measurement Measure(const std::vector<int16_t>& pcm) {
  Measurement m;
  // Empty input yields all zeros, which Problems always reports as nearly silent.
  if (pcm.empty()) return m;
  m.seconds = static_cast<double>(pcm.size()) / kRate;
  double sum = 0;
  for (int16_t s : pcm) {
    m.peak = std::max(m.peak, std::abs(static_cast<double>(s)) / kFullScale);
    // The squares are summed in double, so long files cannot overflow the sum.
    sum += static_cast<double>(s) * s;
  }
  m.rms = std::sqrt(sum / static_cast<double>(pcm.size())) / kFullScale;
  std::vector<int> steps;
  steps.reserve(pcm.size());
  // The difference is computed in int, so a full swing of up to 65535 fits.
  for (size_t i = 1; i < pcm.size(); ++i) steps.push_back(std::abs(pcm[i] - pcm[i - 1]));
  m.seamStep = std::abs(pcm.front() - pcm.back()) / kFullScale;
  if (!steps.empty()) {
    // The index of the 99.9th percentile: 22049 steps give 22049 * 999 / 1000 = 22026.
    const size_t at = std::min(steps.size() - 1, steps.size() * 999 / 1000);
    // This reorders steps so that only the element at that index is guaranteed to hold its sorted
    // value.
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(at), steps.end());
    m.usualStep = steps[at] / kFullScale;
  }
  m.firstLevel = std::abs(static_cast<double>(pcm.front())) / kFullScale;
  m.lastLevel = std::abs(static_cast<double>(pcm.back())) / kFullScale;
  return m;
}

std::vector<std::string> Problems(const Measurement& m, const Limits& limits) {
  std::vector<std::string> problems;
  if (m.seconds < limits.minSeconds || m.seconds > limits.maxSeconds)
    problems.push_back("lasts " + Num(m.seconds, 3) + " s, outside " + Num(limits.minSeconds, 2) + " to " +
                       Num(limits.maxSeconds, 2) + " s");
  if (m.peak > limits.maxPeak)
    problems.push_back("peaks at " + Num(m.peak, 3) + " of full scale, above " + Num(limits.maxPeak, 3));
  // The silence floor is fixed at 0.01 of full scale (-40 dBFS) and does not depend on the limits.
  if (m.rms < 0.01) problems.push_back("is nearly silent (rms " + Num(m.rms, 4) + ")");
  if (limits.loop) {
    // A loop is judged against its own roughness, so a harsh sound may have a harsher seam.
    if (m.seamStep > m.usualStep)
      problems.push_back("clicks at the loop seam: a jump of " + Num(m.seamStep, 4) + " where 99.9% of jumps are below " +
                         Num(m.usualStep, 4));
  } else {
    if (m.firstLevel > kSilence) problems.push_back("starts with a click (" + Num(m.firstLevel, 4) + " of full scale)");
    if (m.lastLevel > kSilence) problems.push_back("ends with a click (" + Num(m.lastLevel, 4) + " of full scale)");
  }
  return problems;
}

}  // namespace audio
