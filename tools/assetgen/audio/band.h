// The voices shared by the jingle and both tunes, so the three sound like one world, and the
// parts that follow the chords: bass, arpeggio and pad.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "sequencer.h"

namespace audio {

Voice LeadVoice();
Voice HarmonyVoice();
Voice BassVoice();
Voice ArpVoice();
Voice PadVoice();

// A bass figure of 16 steps, one character each: 'R' root, 'O' root an octave up, 'F' fifth,
// 'L' fifth below the root, 'T' third, '-' holds, '.' rests. Played on every bar from firstBar
// with that bar's chord.
void PlayBass(Track& track, const Grid& grid, const std::vector<Chord>& chords, int firstBar, int bars,
              const std::string& figure, double velocity);

// An arpeggio of 16 steps: a digit is a chord degree above the root (0 root, 1 third, 2 fifth,
// 3 octave ...), '.' rests.
void PlayArp(Track& track, const Grid& grid, const std::vector<Chord>& chords, int firstBar, int bars,
             const std::string& figure, double velocity);

// The parts summed at full gain, in the order given, and softly clipped, firmly enough to take the
// drum peaks down a few dB: the final mix of a tune, with room left over it for the effects.
Buffer MixDown(long length, bool looping, std::initializer_list<const Track*> parts);

// The chord's three tones held for the whole bar.
void PlayPad(Track& track, const Grid& grid, const std::vector<Chord>& chords, int firstBar, int bars,
             double velocity);

}  // namespace audio
