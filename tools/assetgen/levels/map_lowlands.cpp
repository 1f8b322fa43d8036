// Stage 1: green lowlands. A river winds up the right half of the map; a country road runs up the
// left with side roads that bridge the river to the villages and posts beyond. Woods and fields
// fill the rest. The defences thicken towards the river fortress at the far end, under which the
// carrier comes down.
#include <cmath>

#include "maps.h"
#include "tiles.h"

namespace levels {

// Pieces of the lowland sheet.
constexpr Pieces kTrees{64, 3}, kForest{67, 1}, kBush{68, 1}, kBoulders{69, 2}, kHouses{71, 2}, kVehicles{73, 2},
    kDepot{75, 4}, kRuin{79, 1}, kCraters{86, 3}, kWreck{99, 1};

MapGrid LowlandsMap() {
  using tiles::kTurretMissile;
  using tiles::kTurretSmall;
  constexpr int kEmpty = tiles::kEmptyPad;
  MapGrid m(0x10A1D5u);
  m.SetGroundDetail(20);

  const MapGrid::Wave river{11.0, 1.8, 16.0, 0.0, 0.8, 6.5, 1.0};
  m.Meander(0, kMapRows - 1, river, 2, Terrain::kWater);
  m.Meander(330, 430, river, 3, Terrain::kWater);  // broader in the middle reaches
  auto bank = [&](int row) { return static_cast<int>(std::lround(river.At(row))); };
  // Lakes where the river spreads out, and ponds in the fields.
  m.Ellipse(322, bank(322), 5.5, 2.2, Terrain::kWater);
  m.Ellipse(196, bank(196), 4.5, 2.0, Terrain::kWater);
  m.Ellipse(404, 6, 2.2, 1.4, Terrain::kWater);
  m.Ellipse(268, 6, 1.6, 1.2, Terrain::kWater);
  // Brooks from the west that feed the river; the country road bridges them.
  m.MeanderAcross(0, 10, 402, 0.45, 2.0, 2, Terrain::kWater);
  m.MeanderAcross(0, 7, 270, 0.45, 2.0, 2, Terrain::kWater);

  // The country road and the side roads that cross the river.
  m.Road({{499, 3}, {452, 3}, {452, 2}, {384, 2}, {384, 4}, {300, 4}, {300, 3}, {250, 3}, {250, 2}, {0, 2}});
  // Each starts from the country road's column at its row.
  const std::pair<int, int> sideRoads[] = {{446, 2}, {371, 4}, {296, 3}, {212, 2}};
  for (auto [row, col] : sideRoads) m.Road({{row, col}, {row, 15}});

  // Woods: a dense core, trees around it and bushes at the edge.
  auto wood = [&](double row, double col, double rRows, double rCols) {
    const uint32_t seed = 0x3000u + static_cast<uint32_t>(row * 16 + col);
    m.Scatter({row, col, rRows * 0.45, rCols * 0.45, 80, kForest}, seed);
    m.Scatter({row, col, rRows, rCols, 60, kTrees}, seed + 1);
    m.Scatter({row, col, rRows * 1.3, rCols * 1.3, 15, kBush}, seed + 2);
  };
  const double woods[][4] = {
      {470, 9, 7, 2.2},   {428, 6, 9, 2.0},    {396, 0.5, 12, 1.6}, {350, 7, 11, 2.4}, {338, 14.5, 10, 1.6},
      {280, 8, 9, 2.2},   {252, 14, 9, 1.8},   {255, 0.5, 6, 1.2},  {190, 6, 11, 2.2}, {178, 14, 8, 1.6},
      {120, 7, 30, 3.0},  {40, 5, 30, 3.0},    {330, 1.5, 14, 1.6}, {440, 0.5, 8, 1.3}, {300, 7, 6, 1.5},
      {206, 7.5, 7, 1.8},
  };
  for (const auto& w : woods) wood(w[0], w[1], w[2], w[3]);
  const Patch patches[] = {
      // Villages by the side roads, with a ruin or two.
      {449, 4.5, 2.5, 1.5, 60, kHouses}, {449, 14, 2.5, 1.4, 60, kHouses}, {374, 0.5, 3, 1.2, 65, kHouses},
      {299, 14.5, 3, 1.3, 60, kHouses},  {215, 14.5, 3, 1.3, 60, kHouses}, {300, 8, 130, 8, 1, kRuin},
      // Boulders in the fields.
      {410, 3.5, 12, 0.9, 6, kBoulders}, {360, 9, 40, 5, 3, kBoulders},
      // Around the posts: parked vehicles and supplies, and the scars of earlier fighting.
      {232, 1, 10, 1.0, 25, kVehicles},  {366, 7.5, 3, 1.0, 35, kVehicles}, {438, 11.5, 3, 1.5, 30, kDepot},
      {310, 10, 4, 1.3, 25, kDepot},     {228, 8.5, 8, 1.2, 30, kDepot},    {228, 5, 12, 4, 12, kCraters},
      {310, 6.5, 6, 3, 10, kCraters},    {228, 5, 14, 5, 4, kWreck},       {440, 8, 20, 6, 3, kCraters},
  };
  for (const Patch& p : patches) m.Scatter(p, 0x5EED0u + static_cast<uint32_t>(p.row * 16 + p.col));

  // Roadside guns and a first outpost across the river.
  m.Post(440, 5, kTurretSmall);
  m.Post(428, 1, kTurretSmall);
  m.Base(437, 13, 3, 3);
  m.Post(438, 14, kTurretMissile);
  m.Object(437, 13, kEmpty);
  m.Post(418, 6, kTurretSmall);
  m.Post(408, 1, kTurretSmall);
  m.Post(396, 5, kTurretSmall);
  m.Object(388, 4, kEmpty);

  // The bridge post on the second side road.
  m.Base(364, 5, 4, 2);
  m.Post(365, 5, kTurretMissile);
  m.Post(366, 6, kTurretSmall);
  m.Post(378, 13, kTurretSmall);
  m.Post(362, 14, kTurretSmall);
  m.Post(352, 3, kTurretSmall);
  m.Post(340, 1, kTurretSmall);
  m.Post(336, 5, kTurretSmall);

  // The lake fort.
  m.Base(308, 5, 4, 4);
  m.Fortress(309, 6);
  m.Post(308, 8, kTurretSmall);
  m.Post(311, 5, kTurretMissile);
  m.Post(322, 3, kTurretSmall);
  m.Post(290, 5, kTurretSmall);
  m.Post(292, 14, kTurretMissile);
  m.Post(282, 1, kTurretSmall);
  m.Post(272, 5, kTurretSmall);
  m.Post(262, 13, kTurretSmall);

  // The river fortress: a walled base astride the road, the carrier's roost.
  m.Base(222, 3, 14, 5);
  m.Fortress(224, 4);
  m.Fortress(230, 6);
  m.Post(224, 7, kTurretMissile);
  m.Post(228, 3, kTurretSmall);
  m.Post(233, 4, kTurretMissile);
  m.Post(235, 7, kTurretSmall);
  m.Post(218, 13, kTurretSmall);
  m.Post(240, 13, kTurretSmall);
  m.Post(244, 1, kTurretSmall);
  m.Post(206, 5, kTurretSmall);
  m.Post(200, 1, kTurretSmall);
  m.Post(186, 4, kTurretMissile);
  m.Post(180, 8, kTurretSmall);
  return m;
}

}  // namespace levels
