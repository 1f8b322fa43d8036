// What the tile pieces share: the ground of each stage (repeating every 32 pixels, so any two
// tiles join), and the lighting of objects that stand on it.
#pragma once

#include "canvas.h"
#include "relief.h"
#include "stages.h"

namespace art {

constexpr int kTile = 32;

// The plain ground of a stage at (x, y) inside a tile.
Col GroundAt(int stage, float x, float y);
// A tile of plain ground.
Canvas GroundTile(int stage);
// Light for things standing on the ground: a shadow thrown to the lower right.
Lighting OnGround(float drop = 2.0f);
Material Mat(Col c, float shine = 0.3f, float gloss = 18, float grain = 0.06f);

// Decorations (64..79) and further pieces (86..99), each drawn onto a ground tile.
Canvas DecorTile(int stage, int index);
Canvas ExtraTile(int stage, int index);

}  // namespace art
