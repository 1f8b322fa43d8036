// Building blocks of the synthesizer: oscillators, envelopes, filters and the track they mix into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace audio {

constexpr int kRate = 22050;  // every sound and tune is made at this rate, mono

using Buffer = std::vector<double>;

// A mono mix bus. A looping track wraps, so a tail that runs past the end sounds at the start
// and the seam is as continuous as any other point of the loop.
struct Track {
  Buffer samples;
  bool loop = false;

  Track(long length, bool looping) : samples(static_cast<size_t>(length), 0.0), loop(looping) {}
  long Size() const { return static_cast<long>(samples.size()); }
  void Add(long index, double value);
  void Mix(const Track& other, double gain);
};

// xorshift noise: the same sequence on every run, so the files come out byte for byte the same.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed != 0 ? seed : 0x9e3779b9u) {}
  double Next();  // uniform in [-1, 1)

 private:
  uint32_t state_;
};

double NoteHz(double midiNote);

enum class Wave { kSaw, kPulse, kTriangle, kSine };

// One sample of a band-limited waveform at phase 0..1; step is the phase increment per sample.
double Oscillate(Wave wave, double phase, double step, double duty);

struct Adsr {
  double attack;   // seconds
  double decay;    // seconds to fall by 1/e towards the sustain level
  double sustain;  // 0..1
  double release;  // seconds from gate off to silence
};

// Envelope level at time t of a note whose gate is held for `gate` seconds; 0 from gate + release on.
double EnvelopeLevel(const Adsr& env, double t, double gate);

// Zero-delay-feedback state-variable filter: stays stable while its cutoff moves every sample.
class Filter {
 public:
  struct Out {
    double low, band, high;
  };
  void Tune(double cutoffHz, double q);
  Out Run(double x);

 private:
  double a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1;
  double s1_ = 0, s2_ = 0;
};

// Feedback echo with a darkening repeat. A looping track is run round twice so that the echoes
// of its last bars are already there when it starts again.
void ApplyEcho(Track& track, long delay, double feedback, double wet, double toneHz);

// Glues a mix with a gentle soft clip, peak kept at 1; memoryless, so a loop's seam stays as it was.
void SoftClip(Buffer& mix, double drive);

// Largest absolute sample value.
double Peak(const Buffer& samples);

// Scales to the given peak and rounds to 16-bit.
std::vector<int16_t> ToPcm16(const Buffer& samples, double peak);

}  // namespace audio
