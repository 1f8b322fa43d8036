/*
 * Two fonts are built from tables of glyphs, each found by a linear search on its character. The
 * pixel font stores each glyph as seven rows of five '#' or '.' cells. PixelText uppercases each
 * character, stamps its '#' cells as blocks `scale` pixels square, and moves 6 * scale to the
 * right. The stroke font stores each glyph as groups of four digits that give the two ends of a
 * straight stroke. StrokeText turns them into pixel segments and returns a Shape that tests
 * whether a point lies in any stroke, after it undoes the slant. The width functions use the same
 * advance rules as the drawing functions, so callers can measure text before they place it.
 */
#include "fonts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace art {

namespace {

// Each row is a five-character string, and '#' marks a lit pixel.
struct PixelGlyph {
  char ch;
  const char* rows[7];
};

// Drawn for this game: square shoulders, open counters, one-pixel strokes.
const PixelGlyph kPixelFont[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".####", "#....", "#....", "#....", "#....", "#....", ".####"}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".####", "#....", "#....", "#..##", "#...#", "#...#", ".###."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#...#", ".#.#.", ".#.#.", "..#..", ".#.#.", ".#.#.", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", "..#..", "..#..", "..#.."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {'%', {"##..#", "##..#", "...#.", "..#..", ".#...", "#..##", "#..##"}},
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'>', {".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."}},
};

// Returns nullptr for any character not in the table, such as a space; PixelText still advances
// past it.
const PixelGlyph* FindPixel(char ch) {
  for (const auto& g : kPixelFont)
    if (g.ch == ch) return &g;
  return nullptr;
}

// Stroke glyphs: pairs of grid points (x 0..4, y 0..6) joined by a stroke, as "x0y0x1y1 ...".
struct StrokeGlyph {
  char ch;
  // Each group of four digits is x0 y0 x1 y1. A group whose two ends are equal, such as "2626", is
  // a single dot.
  const char* strokes;
};

// There are no lower-case letters, and ':', '%', '/' and '>' from the pixel font are missing.
// StrokeText does not change case, so these characters draw nothing but still take a letter's
// advance.
const StrokeGlyph kStrokeFont[] = {
    {'A', "0602 0220 2042 4246 0444"},
    {'B', "0006 0030 3041 4142 4233 0333 3344 4445 4536 3606"},
    {'C', "4010 1001 0105 0516 1646"},
    {'D', "0006 0030 3041 4145 4536 3606"},
    {'E', "4000 0006 0646 0333"},
    {'F', "4000 0006 0333"},
    {'G', "4010 1001 0105 0516 1646 4643 4323"},
    {'H', "0006 4046 0343"},
    {'I', "1030 2026 1636"},
    {'J', "4046 4636 3616 1605"},
    {'K', "0006 0323 2340 2346"},
    {'L', "0006 0646"},
    {'M', "0600 0022 2240 4046"},
    {'N', "0600 0046 4640"},
    {'O', "1030 3041 4145 4536 3616 1605 0501 0110"},
    {'P', "0600 0030 3041 4142 4233 3303"},
    {'Q', "1030 3041 4145 4536 3616 1605 0501 0110 2446"},
    {'R', "0600 0030 3041 4142 4233 3303 2346"},
    {'S', "4010 1001 0102 0213 1333 3344 4445 4536 3606"},
    {'T', "0040 2026"},
    {'U', "0005 0516 1636 3645 4540"},
    {'V', "0026 2640"},
    {'W', "0016 1623 2336 3640"},
    {'X', "0046 4006"},
    {'Y', "0023 2340 2326"},
    {'Z', "0040 4006 0646"},
    {'0', "1030 3041 4145 4536 3616 1605 0501 0110"},
    {'1', "1120 2026 1636"},
    {'2', "0110 1030 3041 4142 4206 0646"},
    {'3', "0040 4023 2334 3445 4536 3606"},
    {'4', "3004 0444 3036"},
    {'5', "4000 0003 0333 3344 4445 4536 3606"},
    {'6', "3010 1001 0105 0516 1636 3645 4544 4433 3303"},
    {'7', "0040 4016"},
    {'8', "1030 3041 4142 4233 3313 1302 0201 0110 1304 0405 0516 1636 3645 4544 4433"},
    {'9', "4333 3302 0201 0110 1030 3041 4145 4536 3616"},
    {'!', "2024 2626"},
    {'-', "1333"},
    {'.', "2626"},
};

// The match is case-sensitive.
const StrokeGlyph* FindStroke(char ch) {
  for (const auto& g : kStrokeFont)
    if (g.ch == ch) return &g;
  return nullptr;
}

// Ends in canvas pixels, before the slant is applied.
struct Seg {
  float x0, y0, x1, y1;
};

}  // namespace

// Each glyph cell is five columns plus one blank column, so the pen moves 6 * scale. The return
// value leaves out the last blank column. For "AB" at scale 2 the pen moves 24, and 22 is
// returned.
int PixelText(Canvas& img, int x, int y, const std::string& text, Col col, int scale, float alpha) {
  int cx = x;
  for (char ch : text) {
    // The cast to unsigned char keeps std::toupper defined for characters with the high bit set.
    const PixelGlyph* g = FindPixel(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
    if (g)
      for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c)
          if (g->rows[r][c] == '#')
            for (int j = 0; j < scale; ++j)
              for (int i = 0; i < scale; ++i) img.Over(cx + c * scale + i, y + r * scale + j, col, alpha);
    // The pen advances even when the glyph is missing, so unknown characters leave a gap the width
    // of one letter.
    cx += 6 * scale;
  }
  return cx - x - scale;
}

int PixelTextWidth(const std::string& text, int scale) {
  // For text that is not empty this matches PixelText's result: "HI" at scale 1 gives 2 * 6 - 1 =
  // 11.
  return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * scale - scale;
}

// Each character advances 4 grid units, or 3 for a space, scaled by aspect, plus one stroke weight
// and the spacing. The spacing after the last character is dropped, and slant * size is added for
// the lean at the top. At the defaults, with unit 32 / 6, "AB" gives 2 * 6.1 * 5.33 - 6.4 ≈ 58.7.
float StrokeTextWidth(const std::string& text, const StrokeStyle& st) {
  float unit = st.size / 6;
  if (text.empty()) return 0;
  float w = 0;
  for (char ch : text) w += (ch == ' ' ? 3.0f : 4.0f) * unit * st.aspect + st.weight * unit + st.spacing * unit;
  return w - st.spacing * unit + st.slant * st.size;
}

Shape StrokeText(const std::string& text, float x, float y, const StrokeStyle& st) {
  const float unit = st.size / 6;
  // Half the stroke thickness in pixels: 0.9 * 32 / 6 / 2 = 2.4 at the defaults.
  const float half = st.weight * unit / 2;
  std::vector<Seg> segs;
  // The first column starts half a stroke in, so the left edge of a bar lands on x.
  float cx = x + half;
  for (char ch : text) {
    const StrokeGlyph* g = FindStroke(ch);
    if (g) {
      const char* p = g->strokes;
      while (*p) {
        while (*p == ' ') ++p;
        // Only whole groups of four are read, so a short tail is ignored.
        if (std::strlen(p) < 4) break;
        // The six vertical units are squeezed into size - 2 * half, so the square ends of the bars
        // stay between y and y + size. At size 32 and the default weight, uy is 5.33 * 27.2 / 32 ≈
        // 4.53.
        const float ux = unit * st.aspect, uy = unit * (st.size - 2 * half) / st.size;
        // Each digit minus '0' gives its grid coordinate.
        segs.push_back({cx + (p[0] - '0') * ux, y + half + (p[1] - '0') * uy, cx + (p[2] - '0') * ux, y + half + (p[3] - '0') * uy});
        p += 4;
      }
    }
    // Uses the same advance as StrokeTextWidth, so the measured width and the drawn width agree.
    cx += (ch == ' ' ? 3.0f : 4.0f) * unit * st.aspect + st.weight * unit + st.spacing * unit;
  }
  const float top = y, bottom = y + st.size, slant = st.slant, base = y + st.size;
  // The lambda captures the segments by value, so the shape stays valid after `text` is gone.
  return [segs, half, top, bottom, slant, base](float px, float py) {
    if (py < top || py > bottom) return false;
    // A point at height base - py is moved left by slant times that height before it is tested
    // against the upright strokes. Points at the base do not move, and the top moves by slant *
    // size, so the letters lean right.
    float ux = px - slant * (base - py);  // undo the lean
    for (const Seg& s : segs) {
      // A stroke is its segment widened to a square-ended bar.
      float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
      float len = std::sqrt(dx * dx + dy * dy);
      float along, across;
      // A zero-length segment, which is a dot, is tested as a square of side 2 * half around its
      // point.
      if (len < 1e-4f) {
        along = 0;
        across = 0;
        if (std::fabs(ux - s.x0) <= half && std::fabs(py - s.y0) <= half) return true;
        continue;
      }
      float tx = dx / len, ty = dy / len;
      // `along` is the distance along the segment and `across` the distance from its line. The bar
      // reaches half a stroke past each end. With a segment from (0,0) to (10,0) and half 2, the
      // point (11,1) has along 11 ≤ 12 and across 1, so it is inside.
      along = (ux - s.x0) * tx + (py - s.y0) * ty;
      across = -(ux - s.x0) * ty + (py - s.y0) * tx;
      if (along >= -half && along <= len + half && std::fabs(across) <= half) return true;
    }
    return false;
  };
}

}  // namespace art
