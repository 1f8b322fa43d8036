/*
 * Builds the shared synth voices by adjusting Voice defaults, and writes the parts that follow the
 * chords into tracks. PlayBass and PlayArp first reduce a one-bar figure to kStepsPerBar step
 * marks. They then walk each bar from firstBar and read that bar's chord from the chords vector.
 * Bass collects Notes and hands each bar to PlayMelody, while arp and pad call PlayNote directly
 * at grid positions. MixDown sums finished tracks and soft-clips the sum. HarmonyVoice starts from
 * LeadVoice, so any lead change reaches the harmony unless HarmonyVoice overrides that field.
 */
#include "band.h"

#include <stdexcept>

namespace audio {

Voice LeadVoice() {
  Voice v;
  v.wave = Wave::kPulse;
  v.duty = 0.25;
  v.wave2 = Wave::kSaw;
  v.detune = 0.08;
  v.mix2 = 0.35;
  v.amp = {0.006, 0.25, 0.75, 0.12};
  v.cutoff = 2600.0;
  v.cutoffEnv = 2500.0;
  v.cutoffDecay = 0.12;
  v.resonance = 1.0;
  v.vibratoHz = 5.5;
  v.vibratoDepth = 0.18;
  v.vibratoDelay = 0.18;
  v.gain = 0.34;
  return v;
}

Voice HarmonyVoice() {
  // Keeps the lead's envelope, vibrato rate and delay, and resonance. It mutes the second
  // oscillator (mix2 0), narrows the filter and lowers the gain.
  Voice v = LeadVoice();
  v.wave = Wave::kPulse;
  v.duty = 0.5;
  v.mix2 = 0.0;
  v.cutoff = 1800.0;
  v.cutoffEnv = 1200.0;
  v.vibratoDepth = 0.1;
  v.gain = 0.16;
  return v;
}

Voice BassVoice() {
  Voice v;
  v.wave = Wave::kSaw;
  v.wave2 = Wave::kPulse;
  v.duty2 = 0.5;
  // A detune of -12 semitones puts the pulse oscillator one octave below the saw.
  v.detune = -12.0;
  v.mix2 = 0.35;
  v.amp = {0.003, 0.12, 0.55, 0.03};
  v.cutoff = 480.0;
  v.cutoffEnv = 1500.0;
  v.cutoffDecay = 0.06;
  v.resonance = 1.3;
  v.gain = 0.45;
  return v;
}

Voice ArpVoice() {
  Voice v;
  v.wave = Wave::kPulse;
  v.duty = 0.125;
  v.amp = {0.002, 0.06, 0.25, 0.04};
  v.cutoff = 3000.0;
  v.cutoffEnv = 2000.0;
  v.cutoffDecay = 0.05;
  v.resonance = 0.9;
  v.gain = 0.13;
  return v;
}

Voice PadVoice() {
  Voice v;
  v.wave = Wave::kSaw;
  v.wave2 = Wave::kSaw;
  v.detune = 0.12;
  v.mix2 = 0.5;
  v.amp = {0.25, 0.6, 0.8, 0.5};
  v.cutoff = 1100.0;
  v.resonance = 0.7;
  v.gain = 0.09;
  return v;
}

namespace {

// Roots sit between A1 and G#2: low enough to carry, high enough for small speakers.
int BassRoot(const Chord& chord) { return 33 + (chord.root - 9 + 12) % 12; }

// Each mark is a semitone offset from BassRoot. For chord.root 2, BassRoot is 33 + (2 - 9 + 12) %
// 12 = 38, so 'O' gives 50, 'F' 45, 'L' 33, and 'T' 41 on a minor chord or 42 on a major one.
int BassTone(const Chord& chord, char mark) {
  const int root = BassRoot(chord);
  switch (mark) {
    case 'R': return root;
    case 'O': return root + 12;
    case 'F': return root + 7;
    case 'L': return root - 5;
    case 'T': return root + (chord.minor ? 3 : 4);
    // Holds and rests are not marks here; the caller handles '-' and '.' before calling.
    default: throw std::runtime_error(std::string("bad bass mark '") + mark + "'");
  }
}

// Spaces and bar lines only help the eye and are dropped. Whatever remains must be exactly one bar
// of marks, or this throws.
std::string Steps(const std::string& figure) {
  std::string steps;
  for (char c : figure)
    if (c != ' ' && c != '|') steps += c;
  if (steps.size() != kStepsPerBar) throw std::runtime_error("figure is not one bar: " + figure);
  return steps;
}

}  // namespace

void PlayBass(Track& track, const Grid& grid, const std::vector<Chord>& chords, int firstBar, int bars,
              const std::string& figure, double velocity) {
  const std::string steps = Steps(figure);
  const Voice voice = BassVoice();
  // The same figure repeats on every bar. chords.at throws if firstBar + bars runs past the chord
  // list.
  for (int bar = firstBar; bar < firstBar + bars; ++bar) {
    // Notes are gathered per bar, so a '-' on a bar's first step has no note to extend and throws
    // rather than lengthening the previous bar's note.
    std::vector<Note> notes;
    for (int i = 0; i < kStepsPerBar; ++i) {
      const char mark = steps[static_cast<size_t>(i)];
      if (mark == '.') continue;
      if (mark == '-') {
        if (notes.empty()) throw std::runtime_error("bass hold without a note");
        ++notes.back().steps;
        continue;
      }
      // The start is an absolute step index, bar * kStepsPerBar + i, and each note begins one step
      // long until holds extend it.
      notes.push_back(Note{bar * kStepsPerBar + i, 1, BassTone(chords.at(static_cast<size_t>(bar)), mark)});
    }
    PlayMelody(track, voice, grid, notes, velocity, 0.75);
  }
}

void PlayArp(Track& track, const Grid& grid, const std::vector<Chord>& chords, int firstBar, int bars,
             const std::string& figure, double velocity) {
  const std::string steps = Steps(figure);
  const Voice voice = ArpVoice();
  for (int bar = firstBar; bar < firstBar + bars; ++bar) {
    const Chord& chord = chords.at(static_cast<size_t>(bar));
    for (int i = 0; i < kStepsPerBar; ++i) {
      const char mark = steps[static_cast<size_t>(i)];
      if (mark == '.') continue;
      if (mark < '0' || mark > '9') throw std::runtime_error(std::string("bad arp mark '") + mark + "'");
      // Keep the arpeggio in one register whatever the root: roots from G up start an octave lower.
      const int octave = chord.root >= 7 ? 3 : 4;
      // The digit minus '0' is the chord degree. Every arp note gets a gate of 0.6 step, so notes
      // on neighbouring steps never overlap in their held part.
      PlayNote(track, voice, grid.At(bar * kStepsPerBar + i), grid.Seconds(0.6),
               chord.Tone(mark - '0', octave), velocity);
    }
  }
}

void PlayPad(Track& track, const Grid& grid, const std::vector<Chord>& chords, int firstBar, int bars,
             double velocity) {
  const Voice voice = PadVoice();
  for (int bar = firstBar; bar < firstBar + bars; ++bar) {
    const Chord& chord = chords.at(static_cast<size_t>(bar));
    // A close voicing between F3 and E4, whatever the root: the pad fills in, it does not lead.
    for (int degree = 0; degree < 3; ++degree) {
      // Octave 0 and % 12 keep only the pitch class. The next line then folds it into 53..64:
      // pitch class 2 gives 53 + 9 = 62, and 5 gives 53.
      const int pitch = chord.Tone(degree, 0) % 12;
      // The gate is a whole bar less 20 ms, so each chord's release begins just before the next
      // bar's chord starts.
      PlayNote(track, voice, grid.At(bar * kStepsPerBar), grid.Seconds(kStepsPerBar) - 0.02,
               53 + (pitch - 5 + 12) % 12, velocity);
    }
  }
}

Buffer MixDown(long length, bool looping, std::initializer_list<const Track*> parts) {
  Track mix(length, looping);
  for (const Track* part : parts) mix.Mix(*part, 1.0);
  // Soft clipping with a drive of 2.0 is applied once, to the summed parts rather than to each
  // part separately.
  SoftClip(mix.samples, 2.0);
  return mix.samples;
}

}  // namespace audio
