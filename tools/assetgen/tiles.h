// The tile legend that the tile sheets (art) and the maps (levels) share. A sheet is 10 x 10
// cells of 32 x 32; cell n sits at column n % 10, row n / 10. Neighbour masks: N 1, E 2, S 4, W 8,
// a bit set where the neighbouring cell is of the same terrain.
#pragma once

namespace tiles {

constexpr int kGround = 0;         // plain ground
constexpr int kGroundVariant = 1;  // 1..15: ground with detail (grass, stones, cracks, craters...)
constexpr int kGroundVariants = 15;

constexpr int kWater = 16;  // 16 + mask: water, with a shore on every side whose neighbour is not water
constexpr int kRoad = 32;   // 32 + mask: road, running towards every side whose neighbour is road
constexpr int kPad = 48;    // 48 + mask: concrete base area, edged where the neighbour is not base

constexpr int kDecor = 64;  // 64..79: objects standing on ground (trees, rocks, buildings, tanks...)
constexpr int kDecorCount = 16;

constexpr int kTurretSmall = 80;    // trigger: a map enemy of template 10000 stands here (32 x 32)
constexpr int kTurretMissile = 81;  // trigger: template 10001 (32 x 32)
constexpr int kEmptyPad = 82;       // an empty turret pad, no trigger
constexpr int kFortress = 83;       // trigger: template 10002, a 64 x 64 fortress over this cell
                                    // and the cells to its right, below and below-right (use
                                    // kPad + mask pieces there)

constexpr int kBridgeNS = 84;  // road bridge over water, running north-south
constexpr int kBridgeEW = 85;  // road bridge over water, running east-west
constexpr int kExtra = 86;     // 86..99: further pieces (crater fields, rubble, lights, markings...)
constexpr int kExtraCount = 14;

}  // namespace tiles
