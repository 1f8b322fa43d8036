// Everything the game plays, each as an unscaled mix; audio.cpp sets the levels and writes the files.
#pragma once

#include "synth.h"

namespace audio {

Buffer StageMusic();    // normal.mp3: the looping stage tune
Buffer PowerUpMusic();  // item.wav: the looping power-up tune, faster and busier, same key
Buffer StartJingle();   // start.mp3: the fanfare that opens every stage
Buffer ShotSound();     // tama.wav
Buffer HitSound();      // teki.wav

}  // namespace audio
