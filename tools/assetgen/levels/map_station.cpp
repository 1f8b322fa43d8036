// Stage 3: the orbital station. Open space (the water family, transparent so the stars show) is
// the background here. A plated spine carries a lit conduit up the middle; along it hang hull
// blocks with docking bays, and arms that reach out over the void to gun platforms. The spine
// breaks in places, spanned only by the conduit's walkway. The command deck at the far end holds
// the fortresses under which the flagship comes down.
#include <cmath>

#include "maps.h"
#include "tiles.h"

namespace levels {

// Pieces of the station sheet.
constexpr Pieces kMachinery{64, 9}, kVehicles{73, 2}, kStores{75, 4}, kDamage{89, 3}, kLights{92, 2};

MapGrid StationMap() {
  using tiles::kTurretMissile;
  using tiles::kTurretSmall;
  constexpr int kEmpty = tiles::kEmptyPad;
  constexpr Terrain kPlate = Terrain::kGround, kSpace = Terrain::kWater;
  MapGrid m(0x57A710u);
  m.SetGroundDetail(22);
  m.Rect(0, 0, kMapRows, kMapCols, kSpace);

  // The spine.
  m.Meander(0, kMapRows - 1, {7.0, 0.6, 14.0, 0.0, 0.0, 1.0, 0.0}, 5, kPlate);

  // Hull blocks, with windows onto space in the larger ones.
  const int hulls[][4] = {
      // row, col, rows, cols
      {470, 3, 30, 10}, {384, 2, 22, 12}, {300, 4, 14, 8},  {214, 1, 28, 14},
      {150, 3, 20, 10}, {60, 2, 40, 12},
  };
  for (const auto& h : hulls) m.Rect(h[0], h[1], h[2], h[3], kPlate);
  m.Ellipse(392, 3.5, 2.2, 1.2, kSpace);
  m.Ellipse(398, 11.5, 2.6, 1.2, kSpace);
  m.Ellipse(230, 7.5, 2.0, 1.0, kSpace);
  m.Ellipse(160, 4.5, 2.5, 1.0, kSpace);

  // Arms out to the platforms, and side pods on the spine.
  const int arms[][4] = {
      {455, 1, 2, 14}, {432, 8, 2, 7},  {424, 1, 2, 7},  {364, 1, 3, 14}, {336, 8, 2, 7},
      {326, 1, 2, 7},  {288, 2, 2, 12}, {262, 1, 2, 7},  {254, 8, 2, 7},  {186, 1, 2, 14},
      {130, 2, 2, 12}, {110, 1, 2, 7},
  };
  for (const auto& a : arms) m.Rect(a[0], a[1], a[2], a[3], kPlate);
  const int pods[][4] = {{440, 3, 6, 3}, {350, 10, 8, 3}, {268, 3, 6, 2}, {244, 10, 6, 3}, {120, 11, 8, 3}};
  for (const auto& p : pods) m.Rect(p[0], p[1], p[2], p[3], kPlate);

  // Breaks in the spine.
  const int gaps[][2] = {{414, 4}, {342, 4}, {276, 4}, {202, 4}, {140, 3}};
  for (const auto& g : gaps) m.Rect(g[0], 0, g[1], kMapCols, kSpace);

  // The conduit, over every break on its walkway, and out along some arms.
  m.Road({{499, 7}, {0, 7}});
  m.Road({{456, 7}, {456, 11}});
  m.Road({{365, 7}, {365, 1}});
  m.Road({{289, 7}, {289, 12}});
  m.Road({{187, 7}, {187, 2}});
  m.Road({{131, 7}, {131, 12}});

  // Docking bays and platforms.
  m.Base(474, 5, 6, 6);
  m.Object(475, 6, kEmpty);
  m.Object(475, 9, kEmpty);
  m.Object(478, 6, kEmpty);
  m.Object(478, 9, kEmpty);
  m.Base(453, 1, 5, 3);
  m.Base(453, 12, 5, 3);
  m.Base(388, 5, 6, 2);
  m.Base(388, 8, 6, 2);
  m.Base(362, 1, 6, 3);
  m.Base(362, 12, 6, 3);
  m.Base(302, 5, 6, 6);
  m.Base(286, 2, 5, 3);
  m.Base(286, 11, 5, 3);
  m.Base(216, 2, 10, 4);
  m.Base(216, 10, 10, 4);
  m.Base(184, 11, 5, 4);
  m.Base(152, 9, 6, 3);

  // Machinery on the plating.
  m.Scatter({250, 7.5, 260, 8, 9, kMachinery}, 0x0B17u);
  m.Scatter({250, 7.5, 260, 8, 4, kStores}, 0x0B18u);
  m.Scatter({250, 7.5, 260, 8, 3, kLights}, 0x0B19u);
  m.Scatter({250, 7.5, 260, 8, 2, kVehicles}, 0x0B1Au);
  // Battle damage around the command deck.
  m.Scatter({226, 7.5, 14, 7, 8, kDamage}, 0x0B1Bu);

  // Gun posts, from the first arm to the command deck.
  m.Post(455, 2, kTurretSmall);
  m.Post(456, 2, kTurretMissile);
  m.Post(455, 13, kTurretSmall);
  m.Post(444, 4, kTurretSmall);
  m.Post(433, 13, kTurretSmall);
  m.Post(425, 2, kTurretMissile);
  m.Post(420, 6, kTurretSmall);
  m.Post(408, 8, kTurretSmall);
  m.Fortress(401, 3);
  m.Post(389, 5, kTurretMissile);
  m.Post(389, 9, kTurretMissile);
  m.Post(393, 6, kTurretSmall);
  m.Post(386, 12, kTurretSmall);
  m.Post(376, 6, kTurretSmall);
  m.Post(366, 2, kTurretSmall);
  m.Post(364, 13, kTurretMissile);
  m.Post(366, 12, kTurretSmall);
  m.Post(354, 11, kTurretSmall);
  m.Post(348, 6, kTurretSmall);
  m.Post(337, 12, kTurretMissile);
  m.Post(327, 3, kTurretSmall);
  m.Post(318, 8, kTurretSmall);
  m.Fortress(304, 8);
  m.Post(302, 5, kTurretMissile);
  m.Post(307, 6, kTurretSmall);
  m.Post(288, 3, kTurretSmall);
  m.Post(289, 3, kTurretMissile);
  m.Post(288, 12, kTurretSmall);
  m.Post(270, 4, kTurretSmall);
  m.Post(262, 2, kTurretMissile);
  m.Post(255, 12, kTurretSmall);
  m.Post(246, 11, kTurretSmall);
  m.Post(240, 5, kTurretSmall);
  // The command deck.
  m.Fortress(218, 3);
  m.Fortress(218, 11);
  m.Fortress(224, 3);
  m.Post(222, 12, kTurretMissile);
  m.Post(224, 10, kTurretMissile);
  m.Post(216, 6, kTurretSmall);
  m.Post(216, 9, kTurretSmall);
  m.Post(235, 2, kTurretSmall);
  m.Post(235, 12, kTurretSmall);
  m.Post(212, 6, kTurretSmall);
  m.Post(196, 8, kTurretSmall);
  m.Post(186, 2, kTurretMissile);
  m.Post(187, 12, kTurretSmall);
  m.Post(176, 6, kTurretSmall);
  return m;
}

}  // namespace levels
