// Stage 1: green lowlands. A river winds up the right half of the map; a country road runs up the
// left with side roads that bridge the river to the villages and posts beyond. Woods and fields
// fill the rest. The defences thicken towards the river fortress at the far end, under which the
// carrier comes down.
#include <cmath>

#include "maps.h"
#include "tiles.h"

namespace levels {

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

  // Woods and villages.
  struct Patch {
    double row, col, rRows, rCols;
    int percent, first, count;
  };
  const Patch patches[] = {
      // Woods.
      {470, 9, 7, 2.2, 65, DecorSet::kPlants, 4},    {428, 6, 9, 2.0, 65, DecorSet::kPlants, 4},
      {396, 0.5, 12, 1.6, 70, DecorSet::kPlants, 4}, {350, 7, 11, 2.4, 65, DecorSet::kPlants, 4},
      {338, 14.5, 10, 1.6, 70, DecorSet::kPlants, 4}, {280, 8, 9, 2.2, 60, DecorSet::kPlants, 4},
      {252, 14, 9, 1.8, 70, DecorSet::kPlants, 4},   {255, 0.5, 6, 1.2, 60, DecorSet::kPlants, 4},
      {190, 6, 11, 2.2, 65, DecorSet::kPlants, 4},   {178, 14, 8, 1.6, 65, DecorSet::kPlants, 4},
      {120, 7, 30, 3.0, 55, DecorSet::kPlants, 4},   {40, 5, 30, 3.0, 55, DecorSet::kPlants, 4},
      {330, 1.5, 14, 1.6, 65, DecorSet::kPlants, 4}, {440, 0.5, 8, 1.3, 65, DecorSet::kPlants, 4},
      {300, 7, 6, 1.5, 60, DecorSet::kPlants, 4},    {206, 7.5, 7, 1.8, 60, DecorSet::kPlants, 4},
      // Villages by the side roads.
      {449, 4.5, 2.5, 1.5, 60, DecorSet::kBuildings, 4}, {449, 14, 2.5, 1.4, 60, DecorSet::kBuildings, 4},
      {374, 0.5, 3, 1.2, 65, DecorSet::kBuildings, 4},   {299, 14.5, 3, 1.3, 60, DecorSet::kBuildings, 4},
      {215, 14.5, 3, 1.3, 60, DecorSet::kBuildings, 4},
      // Boulders in the fields, a few parked vehicles near the posts.
      {410, 3.5, 12, 0.9, 6, DecorSet::kRocks, 4},       {360, 9, 40, 5, 3, DecorSet::kRocks, 4},
      {232, 1, 10, 1.0, 20, DecorSet::kVehicles, 4},     {366, 7.5, 3, 1.0, 30, DecorSet::kVehicles, 4},
  };
  for (const Patch& p : patches) m.Scatter(p.row, p.col, p.rRows, p.rCols, p.percent, p.first, p.count, 0x5EED0u + static_cast<uint32_t>(p.row));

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
