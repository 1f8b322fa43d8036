/*
 * Builds a tile map in layers and then turns it into tile numbers. Terrain is painted first (Set,
 * Rect, Ellipse, Meander, MeanderAcross, Road). Objects are placed afterwards (Object, Post,
 * Fortress, Scatter), because painting terrain clears a cell's object, and objects are refused on
 * water and road. Placements that are refused are stored in misplaced_ instead of failing. Tiles
 * gives each cell its object if it has one, a hashed ground tile for bare ground, or a family base
 * plus a four-bit neighbour mask. MapText writes the result as comma-separated rows.
 */
#include "map_grid.h"

#include <cmath>

#include "cell_hash.h"
#include "tiles.h"

namespace levels {

namespace {

// One bit per side, so family + mask gives 16 tiles per family, 0 to 15.
constexpr int kNorth = 1, kEast = 2, kSouth = 4, kWest = 8;

// Every tile from kTurretSmall through kFortress counts as a pad object, and Object turns the cell
// under it into pad.
bool IsPadObject(int tile) { return tile >= tiles::kTurretSmall && tile <= tiles::kFortress; }

}  // namespace

MapGrid::MapGrid(uint32_t detailSeed) : detailSeed_(detailSeed) {}

double MapGrid::Wave::At(int row) const {
  // Sums two sines of the row index; p1 and p2 divide the row, so they are rows per radian.
  return base + a1 * std::sin(row / p1 + ph1) + a2 * std::sin(row / p2 + ph2);
}

void MapGrid::Set(int row, int col, Terrain terrain) {
  if (!Inside(row, col)) return;
  // Cells outside the map are skipped without notice, and painting terrain removes any object that
  // stood there.
  cells_[row][col] = Cell{terrain, -1};
}

void MapGrid::Rect(int row0, int col0, int rows, int cols, Terrain terrain) {
  for (int r = row0; r < row0 + rows; ++r)
    for (int c = col0; c < col0 + cols; ++c) Set(r, c, terrain);
}

// Only ground and pad become pad, and water and road stay as they are. Because Set clears objects,
// this also removes scattered pieces inside the rectangle.
void MapGrid::Base(int row0, int col0, int rows, int cols) {
  for (int r = row0; r < row0 + rows; ++r)
    for (int c = col0; c < col0 + cols; ++c)
      if (Inside(r, c) && (cells_[r][c].terrain == Terrain::kGround || cells_[r][c].terrain == Terrain::kPad))
        Set(r, c, Terrain::kPad);
}

void MapGrid::Ellipse(double centreRow, double centreCol, double radiusRows, double radiusCols, Terrain terrain) {
  // Scans one row beyond the radius on each side and every column, keeping the cells within the
  // unit ellipse. With centre 10 and radius 2, rows 7 to 13 are tested.
  for (int r = static_cast<int>(centreRow - radiusRows) - 1; r <= static_cast<int>(centreRow + radiusRows) + 1; ++r) {
    for (int c = 0; c < kMapCols; ++c) {
      const double dr = (r - centreRow) / radiusRows, dc = (c - centreCol) / radiusCols;
      if (dr * dr + dc * dc <= 1.0) Set(r, c, terrain);
    }
  }
}

void MapGrid::Meander(int row0, int row1, const Wave& centre, int width, Terrain terrain) {
  for (int r = row0; r <= row1; ++r) {
    // Centre 12.5 and width 3 give lround(11.0) = 11, so columns 11 to 13. Cells past the edge are
    // dropped by Set.
    const int first = static_cast<int>(std::lround(centre.At(r) - width / 2.0));
    for (int c = first; c < first + width; ++c) Set(r, c, terrain);
  }
}

void MapGrid::MeanderAcross(int col0, int col1, double centreRow, double amplitude, double period, int height,
                            Terrain terrain) {
  for (int c = col0; c <= col1; ++c) {
    const double centre = centreRow + amplitude * std::sin(c / period);
    // Centre row 390 and height 3 give lround(388.5) = 389, so rows 389 to 391.
    const int first = static_cast<int>(std::lround(centre - height / 2.0));
    for (int r = first; r < first + height; ++r) Set(r, c, terrain);
  }
}

// Each leg runs down column c0 to row r1 and then along row r1, so a diagonal leg becomes an L.
// Its end cell counts as vertical only when the leg is purely vertical.
void MapGrid::Road(const std::vector<std::pair<int, int>>& points) {
  auto lay = [this](int r, int c, bool vertical) {
    if (!Inside(r, c)) return;
    Cell& cell = cells_[r][c];
    if (cell.terrain == Terrain::kWater) {
      // A road already bridging here keeps its bridge; a crossing bridge is not drawn.
      if (cell.object < 0) cell.object = vertical ? tiles::kBridgeNS : tiles::kBridgeEW;
      return;
    }
    // Any other terrain, pad included, becomes road, and its object is cleared.
    cell = Cell{Terrain::kRoad, -1};
  };
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    auto [r0, c0] = points[i];
    auto [r1, c1] = points[i + 1];
    const int dr = r1 > r0 ? 1 : -1, dc = c1 > c0 ? 1 : -1;
    for (int r = r0; r != r1; r += dr) lay(r, c0, true);
    for (int c = c0; c != c1; c += dc) lay(r1, c, false);
    lay(r1, c1, r0 != r1 && c0 == c1);
  }
}

// Out-of-map, water and road cells are refused: the spot is recorded in misplaced_ and the cell is
// left untouched.
void MapGrid::Object(int row, int col, int tile) {
  if (!Inside(row, col) || cells_[row][col].terrain == Terrain::kWater || cells_[row][col].terrain == Terrain::kRoad) {
    misplaced_.emplace_back(row, col);
    return;
  }
  if (IsPadObject(tile)) cells_[row][col].terrain = Terrain::kPad;
  cells_[row][col].object = tile;
}

void MapGrid::Fortress(int row, int col) {
  for (int r = row; r < row + 2; ++r)
    for (int c = col; c < col + 2; ++c)
      if (Inside(r, c) && (cells_[r][c].terrain == Terrain::kWater || cells_[r][c].terrain == Terrain::kRoad))
        misplaced_.emplace_back(r, c);
  // The 2x2 square is forced to pad even when conflicts were recorded, so Object below cannot
  // refuse its top-left cell.
  Rect(row, col, 2, 2, Terrain::kPad);
  Object(row, col, tiles::kFortress);
}

void MapGrid::Post(int row, int col, int tile) {
  // Tries the requested column, then one right, one left, two right and two left, only within
  // columns 1 to 13. Ground counts as free even with a scattered piece on it, which the post then
  // replaces, but pad counts only when empty. If no column is free, the requested spot is
  // recorded.
  const int order[] = {0, 1, -1, 2, -2};
  for (int d : order) {
    const int c = col + d;
    if (c < 1 || c > 13 || !Inside(row, c)) continue;
    const Cell& cell = cells_[row][c];
    const bool free = cell.terrain == Terrain::kGround || (cell.terrain == Terrain::kPad && cell.object < 0);
    if (free) {
      Object(row, c, tile);
      return;
    }
  }
  misplaced_.emplace_back(row, col);
}

void MapGrid::Scatter(const Patch& p, uint32_t seed) {
  for (int r = static_cast<int>(p.row - p.radiusRows) - 1; r <= static_cast<int>(p.row + p.radiusRows) + 1; ++r) {
    for (int c = 0; c < kMapCols; ++c) {
      if (!Inside(r, c)) continue;
      const double dr = (r - p.row) / p.radiusRows, dc = (c - p.col) / p.radiusCols;
      if (dr * dr + dc * dc > 1.0) continue;
      Cell& cell = cells_[r][c];
      if (cell.terrain != Terrain::kGround || cell.object >= 0) continue;
      // The hash depends only on the seed and cell, so runs repeat. For example, h % 100 = 37 is
      // below 55 and places piece first + (h >> 8) % count.
      const uint32_t h = CellHash(seed, r, c);
      if (static_cast<int>(h % 100) < p.percent) cell.object = p.pieces.first + static_cast<int>((h >> 8) % p.pieces.count);
    }
  }
}

bool MapGrid::Joins(int row, int col, int dRow, int dCol, Terrain terrain) const {
  const int r = row + dRow, c = col + dCol;
  // Road joins water only through a bridge that runs in the same direction as the step, and ground
  // never joins pad.
  if (!Inside(r, c)) return true;  // the terrain runs on beyond the map's edge
  const Cell& n = cells_[r][c];
  if (terrain == Terrain::kRoad && n.terrain == Terrain::kWater) {
    return (n.object == tiles::kBridgeNS && dCol == 0) || (n.object == tiles::kBridgeEW && dRow == 0);
  }
  return n.terrain == terrain;
}

TileMap MapGrid::Tiles() const {
  TileMap map{};
  for (int r = 0; r < kMapRows; ++r) {
    for (int c = 0; c < kMapCols; ++c) {
      const Cell& cell = cells_[r][c];
      if (cell.object >= 0) {
        map[r][c] = cell.object;
        continue;
      }
      if (cell.terrain == Terrain::kGround) {
        const uint32_t h = CellHash(detailSeed_, r, c);
        // groundDetail_ percent of bare ground cells get a variant, chosen by the hash's higher
        // bits.
        map[r][c] = static_cast<int>(h % 100) < groundDetail_
                        ? tiles::kGroundVariant + static_cast<int>((h >> 8) % tiles::kGroundVariants)
                        : tiles::kGround;
        continue;
      }
      // A water cell with water only north and south gets 1 | 4 = 5, so the tile is kWater + 5.
      const int mask = (Joins(r, c, -1, 0, cell.terrain) ? kNorth : 0) | (Joins(r, c, 0, 1, cell.terrain) ? kEast : 0) |
                       (Joins(r, c, 1, 0, cell.terrain) ? kSouth : 0) | (Joins(r, c, 0, -1, cell.terrain) ? kWest : 0);
      const int family = cell.terrain == Terrain::kWater  ? tiles::kWater
                         : cell.terrain == Terrain::kRoad ? tiles::kRoad
                                                          : tiles::kPad;
      map[r][c] = family + mask;
    }
  }
  return map;
}

std::string MapText(const TileMap& map) {
  // Every row ends with a newline, and no row has a trailing comma.
  std::string text;
  for (const auto& row : map) {
    for (int c = 0; c < kMapCols; ++c) {
      if (c > 0) text += ',';
      text += std::to_string(row[c]);
    }
    text += '\n';
  }
  return text;
}

}  // namespace levels
