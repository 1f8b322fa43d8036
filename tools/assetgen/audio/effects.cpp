// The two sound effects. Both are short and end in exact silence: the shot repeats every third
// frame while the button is held, and up to three copies of each overlap. Both are driven into
// saturation, so that they sound loud over the music for little peak: three hits at once must
// fit over the music below full scale.
#include <cmath>
#include <numbers>

#include "tunes.h"

namespace audio {

namespace {

// Brings the last `seconds` of a sound down to zero.
void FadeOut(Buffer& sound, double seconds) {
  const size_t fade = static_cast<size_t>(seconds * kRate);
  for (size_t i = 0; i < fade; ++i) {
    const double u = static_cast<double>(i + 1) / static_cast<double>(fade);
    sound[sound.size() - fade + i] *= 1.0 - u;
  }
}

}  // namespace

// A bright, falling zap with a breath of noise at the front, held up long enough to be heard.
Buffer ShotSound() {
  const double seconds = 0.11;
  Buffer sound(static_cast<size_t>(seconds * kRate), 0.0);
  Noise noise(0x7a3au);
  Filter tone;
  Filter air;
  air.Tune(4000.0, 0.7);
  double phase = 0.0;
  for (size_t i = 0; i < sound.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = 320.0 + 1500.0 * std::exp(-t / 0.022);
    const double step = hz / kRate;
    phase = std::fmod(phase + step, 1.0);
    const double attack = std::fmin(1.0, t / 0.0015);
    tone.Tune(1500.0 + 4000.0 * std::exp(-t / 0.03), 1.2);
    const double zap = tone.Run(Oscillate(Wave::kPulse, phase, step, 0.3)).low * std::exp(-t / 0.06);
    const double hiss = air.Run(noise.Next()).high * std::exp(-t / 0.008);
    sound[i] = attack * std::tanh(2.0 * (0.8 * zap + 0.45 * hiss));
  }
  FadeOut(sound, 0.012);
  return sound;
}

// A crunchy thud: a dropping sine for weight, filtered noise closing down for the crunch, and a
// short metallic ring on top, driven hard into saturation.
Buffer HitSound() {
  const double seconds = 0.22;
  Buffer sound(static_cast<size_t>(seconds * kRate), 0.0);
  Noise noise(0x4b17u);
  Filter crunch;
  double thudPhase = 0.0;
  double ringPhase = 0.0;
  double held = 0.0;
  for (size_t i = 0; i < sound.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double attack = std::fmin(1.0, t / 0.001);
    const double thudHz = 55.0 + 150.0 * std::exp(-t / 0.03);
    thudPhase = std::fmod(thudPhase + thudHz / kRate, 1.0);
    const double thud = std::sin(2.0 * std::numbers::pi * thudPhase) * std::exp(-t / 0.07);
    // Noise held for three samples: a coarser, grittier grain than plain noise.
    if (i % 3 == 0) held = noise.Next();
    crunch.Tune(500.0 + 6000.0 * std::exp(-t / 0.03), 1.1);
    const double grit = crunch.Run(held).low * std::exp(-t / 0.05);
    const double ringStep = 930.0 / kRate;
    ringPhase = std::fmod(ringPhase + ringStep, 1.0);
    const double ring = Oscillate(Wave::kPulse, ringPhase, ringStep, 0.5) * std::exp(-t / 0.025);
    sound[i] = attack * std::tanh(3.0 * (0.9 * thud + 0.9 * grit + 0.18 * ring));
  }
  FadeOut(sound, 0.02);
  return sound;
}

}  // namespace audio
