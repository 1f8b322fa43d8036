// The stage-start fanfare, 150 beats a minute, 8.5 s in all: a rising D minor run, three chord
// hits (Bb, C, A), the stage tune's head an octave up over a first taste of its groove, a climb
// down to the leading tone, and a D held to the end. It fills the opening until the stage
// tune comes in at frame 550 (9.15 s after the first frame) and still ends well before it.
#include <cmath>

#include "band.h"
#include "tunes.h"

namespace audio {

namespace {

const char* const kLead =
    "D4 F4 A4 D5 F4 A4 D5 F5 A4 D5 F5 A5 D5 F5 A5 D6 |"
    "Bb5 - - - - - C6 - - - - - C#6 - - - |"
    "D6 - . D6 A5 - D6 - F6 - - - E6 - D6 - |"
    "F6 - - - E6 - D6 - C6 - - - C#6 - - - |"
    "D6 - - - - - - - - - - - - - - - |"
    "- - - - - . . . . . . . . . . .";

const char* const kHarmony =
    ". . . . . . . . . . . . . . . . |"
    "F5 - - - - - G5 - - - - - A5 - - - |"
    "F5 - . F5 D5 - F5 - A5 - - - G5 - F5 - |"
    "D6 - - - C6 - Bb5 - A5 - - - A5 - - - |"
    "A5 - - - - - - - - - - - - - - - |"
    "- - - - - . . . . . . . . . . .";

const char* const kBass =
    "D2 - D2 - D2 - D2 - D2 - D2 - D2 D2 D2 D2 |"
    "Bb1 - - - - - C2 - - - - - A1 - - - |"
    "D2 . D2 . D3 . D2 . D2 . D3 . D2 . A1 . |"
    "Bb1 . Bb1 . Bb2 . Bb1 . A1 . A1 . A2 . A1 . |"
    "D2 - - - - - - - - - - - - - - - |"
    ". . . . . . . . . . . . . . . .";

constexpr int kSteps = 4 * kStepsPerBar + 21;  // four bars and the ringing D
// The held chord, the crash and the echoes fade to nothing over the end, evenly, so that the
// jingle is heard to its last tenth of a second.
constexpr double kFadeSeconds = 0.9;
// A breath of silence before the first hit: the MP3 encoder smears a hard onset a little
// backwards, and with no room before it that smear would start the file with a click.
constexpr double kLeadInSeconds = 0.01;

}  // namespace

Buffer StartJingle() {
  const Grid grid = Grid::ForTempo(150.0);
  const long length = grid.Length(kSteps);

  Track lead(length, false);
  PlayMelody(lead, LeadVoice(), grid, ParseMelody(kLead, 0), 1.0, 0.9);
  ApplyEcho(lead, grid.Length(3), 0.3, 0.3, 3000.0);

  Track harmony(length, false);
  PlayMelody(harmony, HarmonyVoice(), grid, ParseMelody(kHarmony, 0), 1.3, 0.9);

  Track bass(length, false);
  PlayMelody(bass, BassVoice(), grid, ParseMelody(kBass, 0), 1.0, 0.8);

  Track pad(length, false);
  PlayPad(pad, grid, ParseChords("Dm Dm Dm Bb Dm Dm"), 2, 4, 1.2);

  Track drums(length, false);
  Drums kit(0x5eed0001u);
  auto kick = [&](long at, double v) { kit.Kick(drums, at, 0.8 * v); };
  auto snare = [&](long at, double v) { kit.Snare(drums, at, 0.55 * v); };
  auto hat = [&](long at, double v) { kit.ClosedHat(drums, at, 0.2 * v); };
  auto crash = [&](long at, double v) { kit.Crash(drums, at, 0.22 * v); };
  auto tom = [&](long at, double v) { kit.Tom(drums, at, 0.5 * v, 110.0); };
  PlayDrumLine("X.......X....... | X.....X.....X... | X.....x.x....... | X.....x.x...X.X. | X", 0, grid, kick);
  PlayDrumLine("........oooxxxXX | X.....X.....X... | ....X.......X..o | ....X...xoxoXxXX | X", 0, grid, snare);
  PlayDrumLine("................ | ................ | X.x.X.x.X.x.X.x. | X.x.X.x......... | .", 0, grid, hat);
  PlayDrumLine("................ | X............... | X............... | ................ | X", 0, grid, crash);
  PlayDrumLine("................ | ..............x. | ................ | ................ | .", 0, grid, tom);

  Buffer mix = MixDown(length, false, {&lead, &harmony, &bass, &pad, &drums});

  const long fade = static_cast<long>(kFadeSeconds * kRate);
  for (long i = 0; i < fade; ++i) {
    const double u = static_cast<double>(i + 1) / static_cast<double>(fade);
    mix[static_cast<size_t>(length - fade + i)] *= 1.0 - u;
  }
  Buffer jingle(static_cast<size_t>(kLeadInSeconds * kRate), 0.0);
  jingle.insert(jingle.end(), mix.begin(), mix.end());
  return jingle;
}

}  // namespace audio
