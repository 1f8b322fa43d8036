// Music: the jingle that opens a stage, then the stage music or, once powered up, the
// power-up music, both looping.
#include "game.h"
#include "kit.h"

void UpdateMusic() {
  if (gFrameCount == 1) StartSound(gStartJingle, kPlayOnce, 1);
  // A jingle that cannot play (-1) counts as ended, so the music still comes.
  if (IsSoundPlaying(gStartJingle) == 1) return;
  if (gFrameCount < 550) return;
  if (gMusicStarted != 0) return;
  if (gPoweredUp == 0) StartSound(gStageMusic, kPlayLoop, 1);
  gMusicStarted = 1;
  if (gPoweredUp == 1) {
    StopSound(gStageMusic);
    StartSound(gPowerUpMusic, kPlayLoop, 1);
  }
}
