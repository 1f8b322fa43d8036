/*
 * Turns text tunes into notes and chords, and turns their steps into sample positions. Tokens
 * splits a line into tokens. ParseMelody and ParseChords build Note and Chord lists from them and
 * throw on a malformed line. CheckFits then holds both lists to the tune's bar count. PlayMelody
 * and PlayDrumLine map each step through Grid::At to a sample index and hand it to a voice or a
 * hit callback. Grid's offsetSteps moves every placement alike, so the whole tune shifts along a
 * looping track.
 */
#include "sequencer.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace audio {

// For example, with 2205 samples a step and an offset of -16 steps (start bar 1), step 16 lands on
// sample 0 and step 0 on -35280. A looping Track wraps that to its end.
long Grid::At(double step) const { return std::lround((step + offsetSteps) * samplesPerStep); }

long Grid::Length(double steps) const { return std::lround(steps * samplesPerStep); }

namespace {

// Only capital natural letters are accepted; anything else gives -1.
int PitchClass(char letter) {
  switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return -1;
  }
}

// Reads the letter and an optional sharp or flat; returns the pitch class and moves `pos` on.
int ReadPitch(const std::string& name, size_t& pos) {
  if (name.empty()) return -1;
  int pitch = PitchClass(name[0]);
  if (pitch < 0) return -1;
  pos = 1;
  if (pos < name.size() && name[pos] == '#') {
    ++pitch;
    ++pos;
  } else if (pos < name.size() && name[pos] == 'b') {
    --pitch;
    ++pos;
  }
  // The + 12 wraps a flat below C round the octave: "Cb" gives 0 - 1 = -1, which becomes 11.
  return (pitch + 12) % 12;
}

// Splits at white space; a bar line is a token of its own even where it touches a note.
std::vector<std::string> Tokens(std::string text) {
  // Each '|' becomes " | ", and the search resumes past the three inserted characters so the same
  // bar is not found again. For example, "A5|B5" becomes "A5 | B5".
  for (size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 3)) text.replace(at, 1, " | ");
  std::istringstream in(text);
  std::vector<std::string> tokens;
  std::string token;
  while (in >> token) tokens.push_back(token);
  return tokens;
}

}  // namespace

int NoteNumber(const std::string& name) {
  size_t pos = 0;
  const int pitch = ReadPitch(name, pos);
  // Exactly one octave digit, 0 to 8, must follow the pitch, so "C#10" or "D" alone give -1.
  if (pitch < 0 || pos + 1 != name.size() || name[pos] < '0' || name[pos] > '8') return -1;
  // B#/Cb cross the octave line; name them the plain way instead.
  if ((name[0] == 'B' && name[1] == '#') || (name[0] == 'C' && name[1] == 'b')) return -1;
  // A4 gives 12 * 5 + 9 = 69, and D5 gives 12 * 6 + 2 = 74.
  return 12 * (name[pos] - '0' + 1) + pitch;
}

int Chord::Tone(int degree, int octave) const {
  static const int kMinor[3] = {0, 3, 7};
  static const int kMajor[3] = {0, 4, 7};
  const int* intervals = minor ? kMinor : kMajor;
  // wrap is the floor of degree / 3, also for negative degrees. Degree -1 gives wrap -1 and index
  // 2, the fifth an octave below. Degree 4 gives wrap 1 and index 1. Dm's Tone(0, 3) is 12 * 4 + 2
  // = 50.
  const int wrap = degree >= 0 ? degree / 3 : -((2 - degree) / 3);
  const int index = degree - 3 * wrap;
  return 12 * (octave + 1 + wrap) + root + intervals[index];
}

std::vector<Note> ParseMelody(const std::string& text, int firstStep) {
  std::vector<Note> notes;
  int step = firstStep;
  int barStart = firstStep;
  bool holding = false;
  // Every token except a bar line takes one step. A bar line checks that exactly sixteen steps
  // have passed since the previous one.
  for (const std::string& token : Tokens(text)) {
    if (token == "|") {
      if (step - barStart != kStepsPerBar) throw std::runtime_error("bar of wrong length before step " + std::to_string(step));
      barStart = step;
      continue;
    }
    if (token == "-") {
      if (!holding) throw std::runtime_error("hold without a note at step " + std::to_string(step));
      // A hold lengthens the last note. holding is false at the start and after a rest, so "-"
      // there throws instead of touching notes.back() of an empty list.
      ++notes.back().steps;
    } else if (token == ".") {
      holding = false;
    } else {
      const int midi = NoteNumber(token);
      if (midi < 0) throw std::runtime_error("bad note '" + token + "'");
      notes.push_back(Note{step, 1, midi});
      holding = true;
    }
    ++step;
  }
  // The final bar is checked here too. A trailing "|" would therefore leave a zero-length bar and
  // throw.
  if (step - barStart != kStepsPerBar) throw std::runtime_error("last bar of wrong length");
  return notes;
}

std::vector<Chord> ParseChords(const std::string& text) {
  std::vector<Chord> chords;
  for (const std::string& token : Tokens(text)) {
    if (token == "|") continue;
    size_t pos = 0;
    const int root = ReadPitch(token, pos);
    const bool minor = pos < token.size() && token[pos] == 'm';
    // A chord is a root, an optional '#' or 'b', and an optional 'm', and nothing more. "Dm7" or
    // "H" throw. Bar lines are skipped, so only the number of chords counts.
    if (root < 0 || pos + (minor ? 1 : 0) != token.size()) throw std::runtime_error("bad chord '" + token + "'");
    chords.push_back(Chord{root, minor});
  }
  return chords;
}

void CheckFits(const std::vector<Chord>& chords, const std::vector<Note>& notes, int bars) {
  // There must be one chord per bar, and each note must end by bars * 16 steps: step 256 for a
  // sixteen-bar tune.
  if (static_cast<int>(chords.size()) != bars)
    throw std::runtime_error(std::to_string(chords.size()) + " chords for " + std::to_string(bars) + " bars");
  for (const Note& note : notes)
    if (note.step + note.steps > bars * kStepsPerBar)
      throw std::runtime_error("note at step " + std::to_string(note.step) + " runs past the last bar");
}

void PlayMelody(Track& track, const Voice& voice, const Grid& grid, const std::vector<Note>& notes,
                double velocity, double gate, int transpose) {
  for (const Note& note : notes) {
    // For a one-step note at 150 beats a minute, with gate 0.95: 0.1 s * 0.95 - 0.01 = 0.085 s
    // held.
    const double held = grid.Seconds(note.steps) * gate - 0.01;
    PlayNote(track, voice, grid.At(note.step), held, note.midi + transpose, velocity);
  }
}

void PlayDrumLine(const std::string& text, int firstStep, const Grid& grid,
                  const std::function<void(long, double)>& hit) {
  int step = firstStep;
  for (char c : text) {
    double velocity = 0.0;
    switch (c) {
      // Spaces and bar marks take no step. A '.' takes a step but calls nothing.
      case ' ': case '|': continue;
      case 'X': velocity = 1.0; break;
      case 'x': velocity = 0.75; break;
      case 'o': velocity = 0.4; break;
      case '.': break;
      default: throw std::runtime_error(std::string("bad drum mark '") + c + "'");
    }
    if (velocity > 0.0) hit(grid.At(step), velocity);
    ++step;
  }
}

}  // namespace audio
