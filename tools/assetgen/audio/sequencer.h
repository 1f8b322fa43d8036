// A small step sequencer: tunes are written as lines of sixteenth-note steps.
//
// A melody line holds one token per step: a note name ("D5", "C#4", "Bb3") starts a note, "-"
// holds the note before it, "." rests and "|" marks a bar line, which must fall every 16 steps.
// A drum line holds one character per step: 'X' accent, 'x' normal, 'o' ghost, '.' nothing;
// spaces and '|' are only for the eye. A chord line holds one chord name per bar ("Dm", "Bb").
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "instruments.h"

namespace audio {

constexpr int kStepsPerBar = 16;

struct Grid {
  double samplesPerStep;
  double offsetSteps = 0.0;  // moves the whole tune along, to check that a loop is seamless

  static Grid ForTempo(double beatsPerMinute, int offsetBars = 0) {
    return Grid{kRate * 60.0 / (beatsPerMinute * 4.0), static_cast<double>(offsetBars * kStepsPerBar)};
  }
  long At(double step) const;       // sample index of a step
  long Length(double steps) const;  // samples in a span of steps
  double Seconds(double steps) const { return steps * samplesPerStep / kRate; }
};

struct Note {
  int step;
  int steps;
  int midi;
};

struct Chord {
  int root;  // pitch class, C = 0
  bool minor;
  int Tone(int degree, int octave) const;  // degree 0 root, 1 third, 2 fifth, 3 octave and so on
};

// Note number of a name such as "C#5" or "Bb3" (A4 = 69), or -1 if it is not one.
int NoteNumber(const std::string& name);

// These throw std::runtime_error on a malformed line: a tune with a wrong bar length is a
// mistake to catch, not to play.
std::vector<Note> ParseMelody(const std::string& text, int firstStep);
std::vector<Chord> ParseChords(const std::string& text);

// Throws unless the chords give exactly one per bar and every note ends within the tune.
void CheckFits(const std::vector<Chord>& chords, const std::vector<Note>& notes, int bars);

// Plays a melody; each note is held for its steps less a short gap (gate 1 means legato).
void PlayMelody(Track& track, const Voice& voice, const Grid& grid, const std::vector<Note>& notes,
                double velocity, double gate, int transpose = 0);

// Calls hit(sample, velocity) for every mark of a drum line, from firstStep on.
void PlayDrumLine(const std::string& text, int firstStep, const Grid& grid,
                  const std::function<void(long, double)>& hit);

}  // namespace audio
