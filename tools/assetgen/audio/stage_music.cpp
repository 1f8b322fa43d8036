// The stage tune: D minor, 135 beats a minute, 24 bars (about 42.7 s) that loop.
// Four bars of groove, an eight-bar theme, an eight-bar climb an octave up, a four-bar turnaround
// whose fill leads back into the groove.
#include <string>

#include "band.h"
#include "tunes.h"

namespace audio {

namespace {

// Twenty-four bars. CheckFits holds the chord line, the lead and the harmony to this length.
constexpr int kBars = kStageMusicBars;

// Twenty-four chords, one per bar. They are grouped 4, 8, 8 and 4 as the labels show.
const char* const kChords =
    "Dm Bb C  A  |"                  // groove
    "Dm Bb F  C  | Dm Bb C  A  |"    // theme
    "Bb C  Dm Dm | Bb C  A  A  |"    // climb
    "Bb C  Dm A";                    // turnaround

// Read from step 64 (bar 4), so its 20 bars fill bars 4 to 23 and the groove bars have no lead.
const char* const kLead =
    // theme
    "D5 - . D5 A4 - D5 - F5 - - - E5 - D5 - | F5 - - - - - D5 - Bb4 - - - C5 - D5 - |"
    "C5 - . C5 A4 - C5 - F5 - - - G5 - A5 - | G5 - - - - - - - E5 - - - C5 - - - |"
    "D5 - . D5 A4 - D5 - F5 - - - E5 - D5 - | F5 - - - G5 - - - A5 - - - Bb5 - A5 - |"
    "G5 - - - E5 - C5 - G5 - - - F5 - E5 - | E5 - - - - - - - C#5 - - - A4 - - - |"
    // climb
    "D6 - - - - - C6 - Bb5 - - - A5 - Bb5 - | C6 - - - - - - - G5 - - - - - - - |"
    "A5 - - - - - F5 - D5 - - - F5 - A5 - | D6 - - - - - - - - - - - . . . . |"
    "D6 - - - - - C6 - Bb5 - - - A5 - G5 - | E5 - - - G5 - - - C6 - - - Bb5 - A5 - |"
    "A5 - - - - - G5 - F5 - - - E5 - - - | C#5 - - - E5 - - - A5 - - - - - - - |"
    // turnaround
    "F5 . F5 . D5 . Bb4 . F5 . F5 . G5 - F5 - | E5 . E5 . C5 . G4 . E5 . E5 . F5 - G5 - |"
    "A5 - - - - - - - - - - - . . . . | . . . . . . . . . . . . . . . .";

// Read from step 192, the eight bars fill bars 12 to 19, matching the climb.
const char* const kHarmony =  // under the climb
    "F5 - - - - - - - D5 - - - - - - - | E5 - - - - - - - C5 - - - - - - - |"
    "F5 - - - - - - - D5 - - - - - - - | A5 - - - - - - - - - - - . . . . |"
    "F5 - - - - - - - D5 - - - - - - - | C5 - - - - - - - E5 - - - - - - - |"
    "E5 - - - - - - - C#5 - - - - - - - | A4 - - - - - - - C#5 - - - - - - -";

// Bars 12 to 19 get a busier kick and sixteenth-note hats. Fills fall on bars 11, 19 and 23, the
// last bar of the theme, the climb and the turnaround.
void PlayDrums(Track& drums, const Grid& grid) {
  Drums kit(0x5eed0135u);
  auto kick = [&](long at, double v) { kit.Kick(drums, at, 0.8 * v); };
  auto snare = [&](long at, double v) { kit.Snare(drums, at, 0.55 * v); };
  auto hat = [&](long at, double v) { kit.ClosedHat(drums, at, 0.2 * v); };
  auto open = [&](long at, double v) { kit.OpenHat(drums, at, 0.14 * v); };
  auto crash = [&](long at, double v) { kit.Crash(drums, at, 0.2 * v); };
  auto tom = [&](double hz) { return [&, hz](long at, double v) { kit.Tom(drums, at, 0.5 * v, hz); }; };

  for (int bar = 0; bar < kBars; ++bar) {
    const int first = bar * kStepsPerBar;
    const bool climb = bar >= 12 && bar < 20;
    // Bars 3, 7, 11 and so on. Those that are not fills get an open hat on step 14.
    const bool lastOfPhrase = bar % 4 == 3;
    const bool fill = bar == 11 || bar == 19 || bar == 23;
    PlayDrumLine(climb ? "X.....x.x.x...x." : "X.....x.x.......", first, grid, kick);
    PlayDrumLine(fill ? "....X...xoxoXxXX" : "....X.......X..o", first, grid, snare);
    PlayDrumLine(climb ? "XoxoXoxoXoxoXoxo" : (fill ? "X.x.X.x........." : "X.x.X.x.X.x.X.x."), first, grid, hat);
    if (lastOfPhrase && !fill) PlayDrumLine("..............x.", first, grid, open);
    // Three falling toms on steps 8, 10 and 14 of the final bar lead back to bar 0.
    if (bar == 23) {
      PlayDrumLine("........X.......", first, grid, tom(196.0));
      PlayDrumLine("..........X.....", first, grid, tom(147.0));
      PlayDrumLine("..............X.", first, grid, tom(98.0));
    }
    // Crashes mark the starts of the groove, the theme, the climb and the turnaround.
    if (bar == 0 || bar == 4 || bar == 12 || bar == 20) PlayDrumLine("X...............", first, grid, crash);
  }
}

}  // namespace

Buffer StageMusic(int startBar) {
  // 22050 * 60 / 540 = 2450 samples a step, a whole number. The tune is therefore 384 steps * 2450
  // = 940800 samples, about 42.67 s.
  const Grid grid = Grid::ForTempo(135.0, -startBar);
  const long length = grid.Length(kBars * kStepsPerBar);
  const std::vector<Chord> chords = ParseChords(kChords);
  const std::vector<Note> melody = ParseMelody(kLead, 4 * kStepsPerBar);
  const std::vector<Note> harmonyLine = ParseMelody(kHarmony, 12 * kStepsPerBar);
  CheckFits(chords, melody, kBars);
  // The harmony is checked against the same chords, so it too must end by step 384.
  CheckFits(chords, harmonyLine, kBars);

  Track lead(length, true);
  PlayMelody(lead, LeadVoice(), grid, melody, 1.0, 0.95);
  ApplyEcho(lead, grid.Length(3), 0.3, 0.35, 3000.0);

  Track harmony(length, true);
  PlayMelody(harmony, HarmonyVoice(), grid, harmonyLine, 1.0, 0.98);

  Track bass(length, true);
  // The four bass calls cover bars 0–11, 12–19, 20–22 and 23, one pattern each. The climb and the
  // last bar get their own figures.
  PlayBass(bass, grid, chords, 0, 12, "R.R.O.R.R.O.R.F.", 1.0);
  PlayBass(bass, grid, chords, 12, 8, "R.RRO.R.R.RRO.F.", 1.0);
  PlayBass(bass, grid, chords, 20, 3, "R.R.O.R.R.O.R.F.", 1.0);
  PlayBass(bass, grid, chords, 23, 1, "R.R.R.R.O.O.F.T.", 1.0);

  Track arp(length, true);
  // The arpeggio calls cover bars 0–3, 4–11, 12–19 and 20–23 without overlap. Its velocity drops
  // to 0.7 and 0.6 while the theme and the climb carry the lead.
  PlayArp(arp, grid, chords, 0, 4, "0123210123210123", 1.0);
  PlayArp(arp, grid, chords, 4, 8, "0.2.3.2.0.2.3.2.", 0.7);
  PlayArp(arp, grid, chords, 12, 8, "3212321232123212", 0.6);
  PlayArp(arp, grid, chords, 20, 4, "0123210123210123", 0.8);
  ApplyEcho(arp, grid.Length(3), 0.25, 0.3, 2500.0);

  Track pad(length, true);
  // The pad plays only under the climb, from bar 12 for eight bars.
  PlayPad(pad, grid, chords, 12, 8, 1.0);

  Track drums(length, true);
  PlayDrums(drums, grid);

  return MixDown(length, true, {&lead, &harmony, &bass, &arp, &pad, &drums});
}

}  // namespace audio
