// Our own letterforms: a 5 x 7 pixel font for small labels and a stroke font, built from straight
// strokes on a 4 x 6 grid, for big lettering at any size.
#pragma once

#include <string>

#include "canvas.h"
#include "raster.h"

namespace art {

// Draws text in the pixel font with its top-left at (x, y), each font pixel `scale` pixels wide.
// Returns the width drawn. Letters A-Z, digits and a few signs; others draw as a space.
int PixelText(Canvas& img, int x, int y, const std::string& text, Col col, int scale = 1, float alpha = 1);
int PixelTextWidth(const std::string& text, int scale = 1);

// The stroke font as a shape: glyph cells are `size` pixels tall (the grid's 6 units), strokes
// `weight` units thick, letters slanted by `slant` (x shift per unit of height, leaning right).
struct StrokeStyle {
  float size = 32;
  float weight = 0.9f;
  float spacing = 1.2f;  // gap between letters, in grid units
  float slant = 0.0f;
  float aspect = 1.0f;   // width of a grid unit against its height
};
Shape StrokeText(const std::string& text, float x, float y, const StrokeStyle& st);
float StrokeTextWidth(const std::string& text, const StrokeStyle& st);

}  // namespace art
