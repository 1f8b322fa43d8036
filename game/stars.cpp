// The background stars: a hundred falling dots behind everything else.
#include "game.h"
#include "kit.h"

void InitStars() {
  for (int i = 0; i < kStarCount; i++) {
    Star& s = gStars[i];
    // Five draws per star in this order; the fifth is unused but keeps every later random
    // decision of the game on its values.
    s.x = RandomRange(0, 448);
    s.y = RandomRange(0, 450);
    s.kind = RandomRange(1, 3);
    s.speed = RandomRange(1, 6);
    (void)RandomRange(1, 3);
  }
}

void UpdateStars() {
  for (int i = 0; i < kStarCount; i++) {
    Star& s = gStars[i];
    int image = -1;
    if (s.kind == 1) image = gStarImage1;
    if (s.kind == 2) image = gStarImage2;
    if (s.kind == 3) image = gStarImage3;
    if (image != -1) DrawImage(s.x, s.y, image, 1);
    s.y += s.speed;
    if (s.y >= 450) s.y = 0;  // the overshoot is dropped
  }
}
