// The power-up tune: the stage tune's world at 150 beats a minute, 16 bars (25.6 s) that loop,
// with a sixteenth-note bass, four-on-the-floor kick and the stage theme's head an octave up.
#include "band.h"
#include "tunes.h"

namespace audio {

namespace {

// Sixteen bars, and CheckFits holds the chord line to exactly this many chords.
constexpr int kBars = kPowerUpMusicBars;

const char* const kChords =
    "Dm C  Bb A | Dm C  Bb A |"
    "Gm Dm Bb C | Gm Dm Bb A";

// Read from step 0, so the lead runs through all sixteen bars. Each bar between bar lines must be
// exactly sixteen tokens, or ParseMelody throws before anything is played.
const char* const kLead =
    "A5 - - - D6 - - - C6 - A5 - - - F5 - | G5 - - - - - E5 - C5 - E5 - G5 - C6 - |"
    "Bb5 - - - A5 - - - F5 - D5 - F5 - Bb5 - | A5 - - - - - - - C#6 - - - E6 - - - |"
    "D6 - . D6 A5 - D6 - F6 - - - E6 - D6 - | E6 - - - C6 - G5 - E6 - - - D6 - C6 - |"
    "D6 - - - Bb5 - F5 - D6 - - - C6 - Bb5 - | A5 - - - - - - - - - - - . . . . |"
    "G5 - Bb5 - D6 - - - C6 - Bb5 - A5 - G5 - | A5 - - - - - F5 - D5 - - - - - . . |"
    "F5 - Bb5 - D6 - - - C6 - Bb5 - A5 - Bb5 - | C6 - - - - - E6 - G6 - - - - - . . |"
    "Bb5 - - - A5 - G5 - D6 - - - Bb5 - G5 - | A5 - - - F5 - D5 - A5 - - - D6 - F6 - |"
    "F6 - - - - - D6 - C6 - - - D6 - - - | C#6 - - - - - - - E6 - - - - - - -";

// Each bar is written from step bar * 16. Bars 7 and 15 close the two eight-bar halves with fills:
// the snare rolls, the hats stop halfway and the open hat is left out.
void PlayDrums(Track& drums, const Grid& grid) {
  Drums kit(0x5eed0150u);
  auto kick = [&](long at, double v) { kit.Kick(drums, at, 0.8 * v); };
  auto snare = [&](long at, double v) { kit.Snare(drums, at, 0.55 * v); };
  auto hat = [&](long at, double v) { kit.ClosedHat(drums, at, 0.2 * v); };
  auto open = [&](long at, double v) { kit.OpenHat(drums, at, 0.12 * v); };
  auto crash = [&](long at, double v) { kit.Crash(drums, at, 0.2 * v); };
  // The inner lambda copies hz, so each tom line keeps its own pitch. It is handed to PlayDrumLine
  // at once, while kit and drums are still alive.
  auto tom = [&](double hz) { return [&, hz](long at, double v) { kit.Tom(drums, at, 0.5 * v, hz); }; };

  for (int bar = 0; bar < kBars; ++bar) {
    const int first = bar * kStepsPerBar;
    const bool fill = bar == 7 || bar == 15;
    PlayDrumLine("X...x...X...x.x.", first, grid, kick);
    PlayDrumLine(fill ? "....X...XxXxXXXX" : "....X.......X...", first, grid, snare);
    PlayDrumLine(fill ? "Xo.oXo.o........" : "Xo.oXo.oXo.oXo.o", first, grid, hat);
    if (!fill) PlayDrumLine("..x...x...x...x.", first, grid, open);
    // In the last bar the toms fall from 220 Hz on steps 8 and 10 to 110 Hz on steps 12 and 14,
    // leading back into bar 0.
    if (bar == 15) {
      PlayDrumLine("........X.X.....", first, grid, tom(220.0));
      PlayDrumLine("............X.X.", first, grid, tom(110.0));
    }
    // A crash marks the start of each half, at bars 0 and 8.
    if (bar == 0 || bar == 8) PlayDrumLine("X...............", first, grid, crash);
  }
}

}  // namespace

Buffer PowerUpMusic(int startBar) {
  // At 150 beats a minute a step is 22050 * 60 / 600 = 2205 samples exactly. Shifting by -startBar
  // bars moves every event, and the looping tracks wrap whatever falls before sample 0 round to
  // the end.
  const Grid grid = Grid::ForTempo(150.0, -startBar);
  // 16 bars * 16 steps * 2205 = 564480 samples, 25.6 s.
  const long length = grid.Length(kBars * kStepsPerBar);
  const std::vector<Chord> chords = ParseChords(kChords);
  const std::vector<Note> melody = ParseMelody(kLead, 0);
  CheckFits(chords, melody, kBars);

  Voice leadVoice = LeadVoice();
  leadVoice.cutoff = 2000.0;  // the line sits an octave higher than in the stage tune
  Track lead(length, true);
  PlayMelody(lead, leadVoice, grid, melody, 1.0, 0.95);
  // The echo delay is three steps, 6615 samples.
  ApplyEcho(lead, grid.Length(3), 0.28, 0.3, 3000.0);

  // The second half doubles the line an octave down.
  std::vector<Note> lower;
  // Only notes from step 128 (bar 8) on are doubled. They are played 12 semitones down with the
  // harmony voice.
  for (const Note& note : melody)
    if (note.step >= 8 * kStepsPerBar) lower.push_back(note);
  Track harmony(length, true);
  PlayMelody(harmony, HarmonyVoice(), grid, lower, 1.0, 0.95, -12);

  Track bass(length, true);
  PlayBass(bass, grid, chords, 0, kBars, "RROR.RORRROR.FOF", 1.0);

  Track arp(length, true);
  PlayArp(arp, grid, chords, 0, kBars, "0123432101234321", 0.8);
  ApplyEcho(arp, grid.Length(3), 0.25, 0.3, 2500.0);

  Track pad(length, true);
  PlayPad(pad, grid, chords, 8, 8, 1.0);

  Track drums(length, true);
  PlayDrums(drums, grid);

  // Every track loops, so tails that run past the last sample sound at the start of the mix.
  return MixDown(length, true, {&lead, &harmony, &bass, &arp, &pad, &drums});
}

}  // namespace audio
