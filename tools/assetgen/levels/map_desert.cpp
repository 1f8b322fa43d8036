// Stage 2: the desert. A canyon snakes up the map: a reach up the right, a bend across, a reach up
// the left, another bend, and the right again. Dry riverbeds branch off it and palm groves mark the
// oases. A supply track runs up the middle, bridging the canyon at each bend, past camps and gun
// posts that stand closer together than on the lowlands, to the citadel at the far end.
#include <cmath>

#include "maps.h"
#include "tiles.h"

namespace levels {

MapGrid DesertMap() {
  using tiles::kTurretMissile;
  using tiles::kTurretSmall;
  constexpr int kEmpty = tiles::kEmptyPad;
  MapGrid m(0xD35E27u);
  m.SetGroundDetail(24);

  // The canyon.
  m.Meander(392, kMapRows - 1, {12.5, 0.8, 9.0, 0.0, 0.4, 4.0, 0.0}, 3, Terrain::kWater);
  m.MeanderAcross(2, 13, 390, 0.8, 3.0, 3, Terrain::kWater);
  m.Meander(262, 389, {3.0, 0.8, 11.0, 1.0, 0.3, 5.0, 0.0}, 3, Terrain::kWater);
  m.MeanderAcross(2, 13, 260, 0.8, 2.5, 3, Terrain::kWater);
  m.Meander(0, 259, {12.5, 0.9, 10.0, 2.0, 0.3, 4.5, 0.0}, 3, Terrain::kWater);
  // Dry riverbeds that branch off it.
  m.MeanderAcross(5, 11, 430, 0.0, 1.0, 1, Terrain::kWater);
  m.Meander(431, 462, {5.0, 0.7, 5.0, 0.0, 0.0, 1.0, 0.0}, 1, Terrain::kWater);
  m.MeanderAcross(4, 11, 330, 0.0, 1.0, 1, Terrain::kWater);
  m.Meander(300, 329, {10.5, 0.7, 4.0, 0.0, 0.0, 1.0, 0.0}, 1, Terrain::kWater);
  m.MeanderAcross(6, 11, 170, 0.0, 1.0, 1, Terrain::kWater);
  m.Meander(150, 169, {6.0, 0.7, 4.0, 0.0, 0.0, 1.0, 0.0}, 1, Terrain::kWater);

  // The supply track up the middle, and spurs to the camps.
  m.Road({{499, 8}, {440, 8}, {440, 7}, {300, 7}, {300, 8}, {190, 8}, {190, 7}, {0, 7}});
  m.Road({{474, 8}, {474, 4}});
  m.Road({{356, 7}, {356, 12}});
  m.Road({{236, 8}, {236, 2}});

  // Oases: palm groves. Rock fields and mesas, camps, abandoned vehicles.
  struct Patch {
    double row, col, rRows, rCols;
    int percent, first, count;
  };
  const Patch patches[] = {
      {452, 2, 3, 1.6, 70, DecorSet::kPlants, 4},     {346, 11, 3, 1.8, 70, DecorSet::kPlants, 4},
      {282, 10, 3, 1.8, 65, DecorSet::kPlants, 4},    {200, 4, 3, 1.8, 70, DecorSet::kPlants, 4},
      {110, 9, 3, 2.0, 70, DecorSet::kPlants, 4},     {420, 2, 10, 2.0, 35, DecorSet::kRocks, 4},
      {405, 10, 8, 1.5, 35, DecorSet::kRocks, 4},     {320, 12, 12, 2.0, 30, DecorSet::kRocks, 4},
      {270, 12, 6, 2.5, 30, DecorSet::kRocks, 4},     {182, 2, 10, 2.0, 35, DecorSet::kRocks, 4},
      {60, 4, 40, 3.0, 25, DecorSet::kRocks, 4},      {300, 8, 200, 8.0, 3, DecorSet::kRocks, 4},
      {477, 4, 2.5, 1.6, 55, DecorSet::kBuildings, 4}, {352, 12, 2.5, 1.5, 55, DecorSet::kBuildings, 4},
      {410, 6, 6, 1.2, 12, DecorSet::kVehicles, 4},   {318, 5, 8, 1.2, 10, DecorSet::kVehicles, 4},
      {380, 8, 80, 6, 2, DecorSet::kRubble, 4},
  };
  for (const Patch& p : patches)
    m.Scatter(p.row, p.col, p.rRows, p.rCols, p.percent, p.first, p.count, 0xD00Eu + static_cast<uint32_t>(p.row));

  // The camp on the first spur, behind the start.
  m.Base(470, 2, 4, 4);
  m.Object(471, 3, kEmpty);
  m.Object(472, 5, kEmpty);
  // Gun posts along the track.
  m.Post(456, 9, kTurretSmall);
  m.Post(448, 3, kTurretSmall);
  m.Post(440, 10, kTurretSmall);
  m.Post(436, 3, kTurretMissile);
  m.Post(424, 9, kTurretSmall);
  m.Post(418, 3, kTurretSmall);
  m.Post(410, 9, kTurretMissile);
  m.Post(402, 4, kTurretSmall);
  m.Post(396, 10, kTurretSmall);
  // The bridgehead where the track crosses the first bend.
  m.Base(380, 8, 5, 5);
  m.Fortress(381, 9);
  m.Post(380, 12, kTurretMissile);
  m.Post(384, 11, kTurretSmall);
  m.Post(378, 5, kTurretSmall);
  m.Post(370, 10, kTurretSmall);
  // The eastern camp at the end of its spur.
  m.Base(354, 10, 5, 4);
  m.Post(355, 11, kTurretMissile);
  m.Post(357, 13, kTurretSmall);
  m.Post(348, 5, kTurretSmall);
  m.Post(340, 9, kTurretSmall);
  m.Post(334, 12, kTurretMissile);
  m.Post(324, 5, kTurretSmall);
  m.Post(316, 11, kTurretSmall);
  m.Post(308, 5, kTurretMissile);
  // The oasis fort.
  m.Base(288, 9, 5, 5);
  m.Fortress(289, 10);
  m.Post(288, 12, kTurretSmall);
  m.Post(292, 9, kTurretMissile);
  m.Post(296, 5, kTurretSmall);
  m.Post(278, 6, kTurretSmall);
  m.Post(272, 12, kTurretMissile);
  m.Post(266, 6, kTurretSmall);
  // The second crossing.
  m.Base(250, 8, 5, 3);
  m.Fortress(251, 9);
  m.Post(250, 9, kTurretMissile);
  m.Post(246, 4, kTurretSmall);
  m.Post(240, 10, kTurretSmall);
  // The citadel, on the west bank of the last reach.
  m.Base(210, 1, 16, 6);
  m.Fortress(212, 2);
  m.Fortress(218, 4);
  m.Fortress(223, 1);
  m.Post(211, 5, kTurretMissile);
  m.Post(216, 1, kTurretMissile);
  m.Post(215, 6, kTurretSmall);
  m.Post(221, 2, kTurretSmall);
  m.Post(224, 6, kTurretMissile);
  m.Post(230, 3, kTurretSmall);
  m.Post(220, 9, kTurretSmall);
  m.Post(206, 10, kTurretSmall);
  m.Post(198, 5, kTurretSmall);
  m.Post(190, 10, kTurretMissile);
  m.Post(182, 4, kTurretSmall);
  m.Post(176, 9, kTurretSmall);
  return m;
}

}  // namespace levels
