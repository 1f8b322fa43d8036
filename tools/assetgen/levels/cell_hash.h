// Position hash for per-cell detail: the same piece on every run, compiler and platform, and
// independent of the order in which the map was painted.
#pragma once

#include <cstdint>

namespace levels {

inline uint32_t CellHash(uint32_t seed, int row, int col) {
  uint32_t h = seed ^ (static_cast<uint32_t>(row) * 0x9E3779B1u) ^ (static_cast<uint32_t>(col) * 0x85EBCA77u);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

}  // namespace levels
