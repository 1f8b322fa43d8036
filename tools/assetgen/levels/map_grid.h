// Terrain painting for the tile maps. A map is painted as terrain families (ground, water, road,
// base) with objects on top, then turned into tile numbers of the shared legend: the water, road
// and base families pick their piece from their four neighbours, so shores, road bends and base
// edges join up wherever they are painted.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace levels {

constexpr int kMapRows = 500;
constexpr int kMapCols = 16;

// Rows whose trigger tiles reach the top screen row at phase 0 in a stage that runs its 9,200
// frames; only these may hold turrets, missile sites and fortresses.
constexpr int kFirstActingRow = 174;
constexpr int kLastActingRow = 460;

using TileMap = std::array<std::array<int, kMapCols>, kMapRows>;

enum class Terrain : uint8_t { kGround, kWater, kRoad, kPad };

// A run of decor or extra pieces (64..79, 86..99) that a scatter picks from. What each piece shows
// is the stage's tile sheet's affair; each map names the runs it uses.
struct Pieces {
  int first;
  int count;
};

// Objects scattered over the ground cells of an ellipse: `percent` of them get a piece.
struct Patch {
  double row, col, radiusRows, radiusCols;
  int percent;
  Pieces pieces;
};

class MapGrid {
 public:
  explicit MapGrid(uint32_t detailSeed);

  bool Inside(int row, int col) const { return row >= 0 && row < kMapRows && col >= 0 && col < kMapCols; }

  // Terrain painting; painting clears any object on the cell, except that a road laid over water
  // becomes a bridge.
  void Set(int row, int col, Terrain terrain);
  void Rect(int row0, int col0, int rows, int cols, Terrain terrain);
  // Base ground laid on open ground only: it stops at water and roads, so a base beside the river
  // follows its bank.
  void Base(int row0, int col0, int rows, int cols);
  void Ellipse(double centreRow, double centreCol, double radiusRows, double radiusCols, Terrain terrain);
  // A band that winds down the map: for each row, `width` cells starting at the rounded centre
  // minus width / 2. The centre is base + a1 sin(row / p1 + ph1) + a2 sin(row / p2 + ph2).
  struct Wave {
    double base, a1, p1, ph1, a2, p2, ph2;
    double At(int row) const;
  };
  void Meander(int row0, int row1, const Wave& centre, int width, Terrain terrain);
  // The same idea across the map: a band of `height` rows whose centre row varies with the column.
  void MeanderAcross(int col0, int col1, double centreRow, double amplitude, double period, int height,
                     Terrain terrain);

  // Roads run straight between the points of a polyline (each leg vertical or horizontal; a
  // diagonal leg goes vertical first). Water under a road becomes a bridge in the road's direction.
  void Road(const std::vector<std::pair<int, int>>& points);

  // Objects. A trigger or empty pad (80..83) turns its cell into base terrain so that base pieces
  // join it; a fortress also lays base under the three cells that its 64 x 64 image covers.
  // Objects stand on ground or base only: one aimed at water or road is counted as misplaced.
  void Object(int row, int col, int tile);
  void Fortress(int row, int col);
  // A gun post at or near `col` in its row: the nearest free ground or base cell within two columns
  // (kept to columns 1 to 13, which stay in view for most of the player's positions).
  void Post(int row, int col, int tile);
  // Scatters the patch's pieces over free ground; cells that already hold an object keep it, so
  // earlier patches win.
  void Scatter(const Patch& patch, uint32_t seed);
  // Ground detail: the share (percent) of bare ground cells that show a variant piece.
  void SetGroundDetail(int percent) { groundDetail_ = percent; }

  TileMap Tiles() const;
  const std::vector<std::pair<int, int>>& Misplaced() const { return misplaced_; }

 private:
  struct Cell {
    Terrain terrain = Terrain::kGround;
    int object = -1;
  };
  bool Joins(int row, int col, int dRow, int dCol, Terrain terrain) const;

  std::array<std::array<Cell, kMapCols>, kMapRows> cells_{};
  uint32_t detailSeed_;
  int groundDetail_ = 18;
  std::vector<std::pair<int, int>> misplaced_;
};

// The map file: one row of sixteen numbers per line, commas between, a line feed after each.
std::string MapText(const TileMap& map);

}  // namespace levels
