// The band: a melodic voice with two oscillators and a filter, and a drum kit made of shaped
// noise and pitched sweeps.
#pragma once

#include "synth.h"

namespace audio {

struct Voice {
  Wave wave = Wave::kSaw;
  double duty = 0.5;
  Wave wave2 = Wave::kSaw;  // second oscillator, detuned for width
  double duty2 = 0.5;
  double detune = 0.0;  // semitones
  double mix2 = 0.0;
  Adsr amp{0.005, 0.2, 0.7, 0.1};
  double cutoff = 4000.0;     // Hz at rest
  double cutoffEnv = 0.0;     // Hz added at the note's start, fading with cutoffDecay
  double cutoffDecay = 0.1;   // seconds
  double resonance = 0.8;     // filter q
  double vibratoHz = 0.0;
  double vibratoDepth = 0.0;  // semitones
  double vibratoDelay = 0.0;  // seconds before the vibrato sets in
  double gain = 1.0;
};

// Plays one note into the track, starting at sample `start` and held for `gate` seconds.
void PlayNote(Track& track, const Voice& voice, long start, double gate, double midiNote, double velocity);

// The kit. Every hit rises over a millisecond or two: a hit that falls on the loop's first
// sample must not click there.
class Drums {
 public:
  explicit Drums(uint32_t seed) : noise_(seed) {}
  void Kick(Track& track, long start, double velocity);
  void Snare(Track& track, long start, double velocity);
  void ClosedHat(Track& track, long start, double velocity);
  void OpenHat(Track& track, long start, double velocity);
  void Tom(Track& track, long start, double velocity, double hz);
  void Crash(Track& track, long start, double velocity);

 private:
  void NoiseHit(Track& track, long start, double velocity, double seconds, double decay,
                double highPassHz, double lowPassHz);
  Noise noise_;
};

}  // namespace audio
