// Everything the game plays, each as an unscaled mix; audio.cpp sets the levels and writes the files.
#pragma once

#include "synth.h"

namespace audio {

// The loops can be started from a later bar: played so, a seamless loop is the same sound turned
// round by that many bars. Their tempos give a whole number of samples per step, so that the
// turn is exact.
constexpr int kStageMusicBars = 24;
constexpr int kPowerUpMusicBars = 16;
Buffer StageMusic(int startBar);    // normal.mp3: the looping stage tune
Buffer PowerUpMusic(int startBar);  // item.wav: the looping power-up tune, faster and busier, same key

Buffer StartJingle();  // start.mp3: the fanfare that opens every stage
Buffer ShotSound();    // tama.wav
Buffer HitSound();     // teki.wav

}  // namespace audio
