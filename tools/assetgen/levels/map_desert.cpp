// Stage 2: the desert. A canyon snakes up the map: a reach up the right, a bend across, a reach up
// the left, another bend, and the right again. Dry riverbeds branch off it and palm groves mark the
// oases. A supply track runs up the middle, bridging the canyon at each bend, past camps and gun
// posts that stand closer together than on the lowlands, to the citadel at the far end.
#include <cmath>

#include "maps.h"
#include "tiles.h"

namespace levels {

// Pieces of the desert sheet.
constexpr Pieces kPalm{64, 1}, kCactus{65, 1}, kScrub{66, 1}, kPond{67, 1}, kPalmPair{68, 1}, kBoulders{69, 2},
    kHuts{71, 2}, kVehicles{73, 2}, kDepot{75, 4}, kCraters{86, 3}, kRubble{89, 2}, kWreck{99, 1};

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

  // Oases: a pool ringed with palms, scrub at the edge.
  const double oases[][2] = {{452, 2}, {346, 11}, {282, 10}, {200, 4}, {110, 9}};
  for (const auto& o : oases) {
    const uint32_t seed = 0x0A5Eu + static_cast<uint32_t>(o[0]);
    m.Object(static_cast<int>(o[0]), static_cast<int>(o[1]), kPond.first);
    m.Scatter({o[0], o[1], 2.2, 1.6, 55, kPalm}, seed);
    m.Scatter({o[0], o[1], 2.6, 1.9, 45, kPalmPair}, seed + 1);
    m.Scatter({o[0], o[1], 3.5, 2.6, 25, kScrub}, seed + 2);
  }
  const Patch patches[] = {
      // Rock fields and mesas, with cactus and scrub all over.
      {420, 2, 10, 2.0, 35, kBoulders}, {405, 10, 8, 1.5, 35, kBoulders}, {320, 12, 12, 2.0, 30, kBoulders},
      {270, 12, 6, 2.5, 30, kBoulders},  {182, 2, 10, 2.0, 35, kBoulders}, {60, 4, 40, 3.0, 25, kBoulders},
      {300, 8, 200, 8.0, 3, kBoulders},  {300, 8, 200, 8.0, 3, kCactus},   {300, 8, 200, 8.0, 3, kScrub},
      // Camps, supply dumps by the posts, abandoned vehicles along the track.
      {477, 4, 2.5, 1.6, 55, kHuts},     {352, 12, 2.5, 1.5, 55, kHuts},    {360, 2.5, 3, 1.0, 40, kHuts},
      {384, 12.5, 4, 1.0, 30, kDepot},   {292, 12.5, 4, 1.0, 30, kDepot},   {218, 6.5, 8, 1.0, 35, kDepot},
      {410, 6, 6, 1.2, 12, kVehicles},   {318, 5, 8, 1.2, 10, kVehicles},   {300, 8, 150, 6, 1, kWreck},
      // Old battles: craters and rubble.
      {380, 8, 80, 6, 2, kCraters},      {220, 4, 14, 4, 8, kCraters},      {250, 9, 6, 3, 10, kRubble},
  };
  for (const Patch& p : patches) m.Scatter(p, 0xD00Eu + static_cast<uint32_t>(p.row * 16 + p.col));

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
