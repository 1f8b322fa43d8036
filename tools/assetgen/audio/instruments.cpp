/*
 * Renders melodic notes and drum hits sample by sample, adding them into a Track at an absolute
 * sample offset, so overlapping sounds sum. Each call keeps its own oscillator phases and filters,
 * so no state carries from one note to the next. The Drums kit draws from a single noise
 * generator, though, so the order of hit calls changes the noise each hit receives. HitShape gives
 * the drums envelopes that reach exactly zero at their end.
 */
#include "instruments.h"

#include <cmath>
#include <numbers>

namespace audio {

void PlayNote(Track& track, const Voice& voice, long start, double gate, double midiNote, double velocity) {
  // The note runs for the gate plus the release, plus one sample so the envelope's final point is
  // written.
  const long length = static_cast<long>((gate + voice.amp.release) * kRate) + 1;
  Filter filter;
  double phase1 = 0.0;
  double phase2 = 0.0;
  for (long i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double note = midiNote;
    if (voice.vibratoDepth > 0.0 && t > voice.vibratoDelay) {
      // Vibrato depth ramps in over 0.2 s once vibratoDelay has passed, so it does not start
      // abruptly.
      const double fadeIn = std::fmin(1.0, (t - voice.vibratoDelay) / 0.2);
      note += fadeIn * voice.vibratoDepth * std::sin(2.0 * std::numbers::pi * voice.vibratoHz * (t - voice.vibratoDelay));
    }
    const double step1 = NoteHz(note) / kRate;
    const double step2 = NoteHz(note + voice.detune) / kRate;
    double v = Oscillate(voice.wave, phase1, step1, voice.duty);
    if (voice.mix2 > 0.0) v = (1.0 - voice.mix2) * v + voice.mix2 * Oscillate(voice.wave2, phase2, step2, voice.duty2);
    // Phases advance after Oscillate reads them, so the first sample of a note uses phase 0 on
    // both oscillators.
    phase1 = std::fmod(phase1 + step1, 1.0);
    phase2 = std::fmod(phase2 + step2, 1.0);
    // The filter is retuned on every sample. For the lead it opens at 2600 + 2500 = 5100 Hz and is
    // near 3520 Hz after 0.12 s.
    filter.Tune(voice.cutoff + voice.cutoffEnv * std::exp(-t / voice.cutoffDecay), voice.resonance);
    v = filter.Run(v).low;
    track.Add(start + i, v * EnvelopeLevel(voice.amp, t, gate) * velocity * voice.gain);
  }
}

namespace {

// Rises over `attack` seconds, then falls exponentially with time constant `decay`, and is
// brought to exactly zero over the last tenth of `seconds`.
double HitShape(double t, double attack, double decay, double seconds) {
  // With attack 0.001, decay 0.16 and 0.38 s, the tail starts at 0.342 s, and at 0.361 s the level
  // is halved.
  double level = t < attack ? t / attack : std::exp(-(t - attack) / decay);
  const double tail = 0.9 * seconds;
  if (t > tail) level *= std::fmax(0.0, 1.0 - (t - tail) / (seconds - tail));
  return level;
}

}  // namespace

void Drums::Kick(Track& track, long start, double velocity) {
  const double seconds = 0.38;
  const long length = static_cast<long>(seconds * kRate);
  double phase = 0.0;
  for (long i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The pitch sweeps down from 188 Hz toward 48 Hz, with most of the drop in the first 30 ms or
    // so.
    const double hz = 48.0 + 140.0 * std::exp(-t / 0.028);
    phase = std::fmod(phase + hz / kRate, 1.0);
    double v = std::sin(2.0 * std::numbers::pi * phase) * HitShape(t, 0.001, 0.16, seconds);
    // Its shape lasts only 0.02 s; after that, HitShape clamps it to zero while the sine rings on.
    v += 0.35 * noise_.Next() * HitShape(t, 0.0008, 0.004, 0.02);  // the beater
    // tanh drives the kick into soft saturation, which keeps its peaks rounded as velocity rises.
    track.Add(start + i, std::tanh(1.6 * v) * velocity);
  }
}

void Drums::Snare(Track& track, long start, double velocity) {
  const double seconds = 0.26;
  const long length = static_cast<long>(seconds * kRate);
  Filter body;
  body.Tune(3200.0, 0.7);
  double phase = 0.0;
  for (long i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = 175.0 + 60.0 * std::exp(-t / 0.02);
    phase = std::fmod(phase + hz / kRate, 1.0);
    const double tone = std::sin(2.0 * std::numbers::pi * phase) * HitShape(t, 0.001, 0.045, seconds);
    const Filter::Out n = body.Run(noise_.Next());
    // The fixed 3200 Hz filter splits the noise, and more of its band output than its high output
    // goes into the rattle.
    const double rattle = (n.band * 1.4 + n.high * 0.5) * HitShape(t, 0.0015, 0.075, seconds);
    track.Add(start + i, (0.55 * tone + 0.75 * rattle) * velocity);
  }
}

void Drums::NoiseHit(Track& track, long start, double velocity, double seconds, double decay,
                     double highPassHz, double lowPassHz) {
  const long length = static_cast<long>(seconds * kRate);
  Filter high;
  high.Tune(highPassHz, 0.7);
  Filter low;
  low.Tune(lowPassHz, 0.7);
  for (long i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // High-pass then low-pass leaves a band of noise between the two corner frequencies.
    const double v = low.Run(high.Run(noise_.Next()).high).low;
    track.Add(start + i, v * HitShape(t, 0.001, decay, seconds) * velocity);
  }
}

// Hats and crash differ only in length, decay and noise band; the crash's 1.6 s is the longest hit
// in the kit.
void Drums::ClosedHat(Track& track, long start, double velocity) {
  NoiseHit(track, start, velocity, 0.07, 0.018, 6500.0, 10500.0);
}

void Drums::OpenHat(Track& track, long start, double velocity) {
  NoiseHit(track, start, velocity, 0.32, 0.11, 5500.0, 10000.0);
}

void Drums::Crash(Track& track, long start, double velocity) {
  NoiseHit(track, start, velocity, 1.6, 0.5, 3500.0, 9500.0);
}

void Drums::Tom(Track& track, long start, double velocity, double hz) {
  const double seconds = 0.3;
  const long length = static_cast<long>(seconds * kRate);
  double phase = 0.0;
  for (long i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The pitch starts at 1.8 times hz and settles toward hz, so 110 Hz begins at 198 Hz.
    const double f = hz * (1.0 + 0.8 * std::exp(-t / 0.035));
    phase = std::fmod(phase + f / kRate, 1.0);
    double v = std::sin(2.0 * std::numbers::pi * phase) * HitShape(t, 0.001, 0.11, seconds);
    v += 0.15 * noise_.Next() * HitShape(t, 0.001, 0.01, 0.05);
    track.Add(start + i, v * velocity);
  }
}

}  // namespace audio
