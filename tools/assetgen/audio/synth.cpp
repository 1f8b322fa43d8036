/*
 * Holds the synthesizer's building blocks: mixing with wraparound, deterministic noise,
 * band-limited oscillators, an envelope, a state-variable filter, a feedback echo and the final
 * level stages. Instruments write samples into a Track through Add. A tune's tracks can then be
 * echoed, and the finished mix is soft-clipped and converted by ToPcm16, which rescales it to a
 * chosen peak.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audio {

void Track::Add(long index, double value) {
  const long size = Size();
  if (loop) {
    // C++ keeps the sign of a remainder, so a negative one is lifted by size. With size 100, index
    // -3 gives 97 and index 250 gives 50. A non-looping track drops anything out of range.
    index %= size;
    if (index < 0) index += size;
  } else if (index < 0 || index >= size) {
    return;
  }
  samples[static_cast<size_t>(index)] += value;
}

void Track::Mix(const Track& other, double gain) {
  // Mix goes through Add, so a longer source wraps into a looping track.
  for (long i = 0; i < other.Size(); ++i) Add(i, other.samples[static_cast<size_t>(i)] * gain);
}

double Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // A nonzero seed never reaches state 0. Dividing by 2^31 gives (0, 2), which the - 1.0 shifts to
  // (-1, 1).
  return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

double NoteHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

namespace {

// Smooths the jump of a naive waveform over the two samples around it (polyBLEP), which keeps
// the high notes from folding back as audible aliasing at this low rate.
double Blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    // Just after the phase wraps, this corrects the sample that follows the jump.
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    // Just before the wrap, this corrects the sample that leads into the jump.
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

double Oscillate(Wave wave, double phase, double step, double duty) {
  switch (wave) {
    case Wave::kSaw:
      return 2.0 * phase - 1.0 - Blep(phase, step);
    case Wave::kPulse: {
      double v = phase < duty ? 1.0 : -1.0;
      v += Blep(phase, step);
      // Shifting the phase by 1 - duty moves the falling edge at duty to phase 0, so the same
      // correction applies. It is subtracted because that edge goes down.
      v -= Blep(std::fmod(phase + 1.0 - duty, 1.0), step);
      return v - (2.0 * duty - 1.0);  // a narrow pulse carries DC; take it out
    }
    case Wave::kTriangle:
      // This waveform has no jumps, so it takes no correction: phase 0 gives -1 and phase 0.5
      // gives 1.
      return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case Wave::kSine:
      return std::sin(2.0 * std::numbers::pi * phase);
  }
  return 0.0;
}

namespace {

double HeldLevel(const Adsr& env, double t) {
  // The level rises linearly to 1 over the attack, then falls exponentially toward the sustain
  // level.
  if (t < env.attack) return t / env.attack;
  return env.sustain + (1.0 - env.sustain) * std::exp(-(t - env.attack) / env.decay);
}

}  // namespace

double EnvelopeLevel(const Adsr& env, double t, double gate) {
  if (t < 0.0) return 0.0;
  if (t < gate) return HeldLevel(env, t);
  const double u = (t - gate) / env.release;
  if (u >= 1.0) return 0.0;
  // The fade starts from the level reached at gate off and falls quadratically. Halfway through
  // the release it is a quarter of that level.
  return HeldLevel(env, gate) * (1.0 - u) * (1.0 - u);
}

void Filter::Tune(double cutoffHz, double q) {
  // The clamp keeps the cutoff between 20 Hz and 9922.5 Hz, below a quarter turn, so the tangent
  // stays finite.
  cutoffHz = std::clamp(cutoffHz, 20.0, 0.45 * kRate);
  const double g = std::tan(std::numbers::pi * cutoffHz / kRate);
  k_ = 1.0 / q;
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

Filter::Out Filter::Run(double x) {
  const double v3 = x - s2_;
  const double v1 = a1_ * s1_ + a2_ * v3;
  const double v2 = s2_ + a2_ * s1_ + a3_ * v3;
  s1_ = 2.0 * v1 - s1_;
  s2_ = 2.0 * v2 - s2_;
  // All three responses come from the one update, so a caller can take low, band or high pass.
  return {v2, v1, x - k_ * v1 - v2};
}

void ApplyEcho(Track& track, long delay, double feedback, double wet, double toneHz) {
  const long size = track.Size();
  // A delay outside 1..size-1 leaves the track unchanged.
  if (delay <= 0 || delay >= size) return;
  const Buffer dry = track.samples;
  Buffer echo(dry.size(), 0.0);
  // This is a one-pole lowpass coefficient. Each repeat passes through it again, so later echoes
  // grow darker.
  const double smooth = 1.0 - std::exp(-2.0 * std::numbers::pi * toneHz / kRate);
  double state = 0.0;
  // On the second pass, reads before sample 0 wrap to the echo built at the end of the first pass.
  // The filter state carries over too.
  const int passes = track.loop ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (long i = 0; i < size; ++i) {
      long from = i - delay;
      double input = 0.0;
      if (from >= 0 || track.loop) {
        if (from < 0) from += size;
        input = dry[static_cast<size_t>(from)] + feedback * echo[static_cast<size_t>(from)];
      }
      state += smooth * (input - state);
      echo[static_cast<size_t>(i)] = state;
    }
  }
  for (long i = 0; i < size; ++i) track.samples[static_cast<size_t>(i)] = dry[static_cast<size_t>(i)] + wet * echo[static_cast<size_t>(i)];
}

double Peak(const Buffer& samples) {
  double peak = 0.0;
  for (double v : samples) peak = std::max(peak, std::fabs(v));
  return peak;
}

void SoftClip(Buffer& mix, double drive) {
  const double peak = Peak(mix);
  if (peak <= 0.0) return;
  const double norm = std::tanh(drive);
  // Dividing by the peak brings the loudest sample to ±1 before the drive. Dividing by tanh(drive)
  // then puts it back at exactly ±1.
  for (double& v : mix) v = std::tanh(drive * v / peak) / norm;
}

std::vector<int16_t> ToPcm16(const Buffer& samples, double peak) {
  const double top = Peak(samples);
  // The gain brings the largest sample to the requested peak. A silent buffer gets gain 0 and
  // comes out all zeros.
  const double gain = top > 0.0 ? peak / top : 0.0;
  std::vector<int16_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    const double v = std::clamp(std::round(samples[i] * gain * 32767.0), -32767.0, 32767.0);
    out[i] = static_cast<int16_t>(v);
  }
  return out;
}

}  // namespace audio
