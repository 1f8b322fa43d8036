// Loudness of interleaved stereo S16 sound at 44.1 kHz, the mixer's own format: the K-weighting
// of ITU-R BS.1770 (a high shelf for the head, a high pass for the ear), ungated. Shared by the
// mix meter and the sound-mix test, so that both speak of the same numbers.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace loudness {

constexpr int kRate = 44100;

struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Run(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

// The two stages, designed for 44.1 kHz from their analogue prototypes.
inline Biquad Shelf() {
  const double gainDb = 3.999843853973347, f0 = 1681.974450955533, q = 0.7071752369554196;
  const double a = std::pow(10.0, gainDb / 40.0), w0 = 2.0 * std::numbers::pi * f0 / kRate;
  const double alpha = std::sin(w0) / (2.0 * q), c = std::cos(w0), s = 2.0 * std::sqrt(a) * alpha;
  const double a0 = (a + 1) - (a - 1) * c + s;
  return {a * ((a + 1) + (a - 1) * c + s) / a0, -2 * a * ((a - 1) + (a + 1) * c) / a0,
          a * ((a + 1) + (a - 1) * c - s) / a0, 2 * ((a - 1) - (a + 1) * c) / a0, ((a + 1) - (a - 1) * c - s) / a0};
}

inline Biquad HighPass() {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double w0 = 2.0 * std::numbers::pi * f0 / kRate, alpha = std::sin(w0) / (2.0 * q), c = std::cos(w0);
  const double a0 = 1 + alpha;
  return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

// Per stereo frame: the K-weighted power of both channels added.
inline std::vector<double> WeightedPower(const std::vector<int16_t>& pcm) {
  Biquad shelf[2] = {Shelf(), Shelf()}, high[2] = {HighPass(), HighPass()};
  std::vector<double> power(pcm.size() / 2, 0.0);
  for (size_t i = 0; i < power.size(); i++)
    for (size_t ch = 0; ch < 2; ch++) {
      const double y = high[ch].Run(shelf[ch].Run(pcm[2 * i + ch] / 32768.0));
      power[i] += y * y;
    }
  return power;
}

inline double Lufs(double meanPower) { return meanPower > 0 ? -0.691 + 10.0 * std::log10(meanPower) : -200.0; }

// A short sound over its whole length.
inline double Whole(const std::vector<int16_t>& pcm) {
  const std::vector<double> power = WeightedPower(pcm);
  double sum = 0;
  for (double p : power) sum += p;
  return power.empty() ? -200.0 : Lufs(sum / static_cast<double>(power.size()));
}

// Music: the momentary loudness of every 400 ms window, 100 ms apart, sorted from quiet to loud.
inline std::vector<double> Momentary(const std::vector<int16_t>& pcm) {
  const std::vector<double> power = WeightedPower(pcm);
  const size_t window = kRate * 4 / 10, step = kRate / 10;
  std::vector<double> out;
  for (size_t at = 0; at + window <= power.size(); at += step) {
    double sum = 0;
    for (size_t i = at; i < at + window; i++) sum += power[i];
    out.push_back(Lufs(sum / static_cast<double>(window)));
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace loudness
