// The loudest moments the game's effects can make together: three shots close together, any of
// them hitting, with up to three plays of the hit sound at once (the kit gives each sound three
// play buffers; a kill plays the hit twice in one frame, a shot over two enemies three times).
// Shots come at most every other frame, or every third in automatic fire, and a start waits for
// the mixer's next buffer of 1024 frames, so two shots lie 1024 to 3072 frames of 44.1 kHz apart.
// Shared by the mix meter and the sound-mix test, so that both judge the same volleys.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace volleys {

constexpr int kGaps[] = {1024, 1470, 2048, 2205, 3072};  // frames between two shots

struct Volley {
  int at[3];    // the frame each shot starts at
  int hits[3];  // the plays of the hit sound that start with it
  std::string Describe() const {
    char text[120];
    std::snprintf(text, sizeof text, "shots %d and %d frames apart, hits %d %d %d", at[1], at[2] - at[1], hits[0],
                  hits[1], hits[2]);
    return text;
  }
};

// Calls visit(volley, mix) for every volley, `mix` holding the effects added up without clamping,
// interleaved stereo like the sounds (as the mixer loads them).
template <class Visit>
void ForEach(const std::vector<std::int16_t>& shot, const std::vector<std::int16_t>& hit, Visit visit) {
  std::vector<int> mix;
  for (int g1 : kGaps)
    for (int g2 : kGaps)
      for (int h0 = 0; h0 <= 3; h0++)
        for (int h1 = 0; h0 + h1 <= 3; h1++)
          for (int h2 = 0; h0 + h1 + h2 <= 3; h2++) {
            const Volley volley{{0, g1, g1 + g2}, {h0, h1, h2}};
            mix.assign(2 * static_cast<std::size_t>(g1 + g2) + std::max(shot.size(), hit.size()), 0);
            for (int k = 0; k < 3; k++) {
              const std::size_t from = 2 * static_cast<std::size_t>(volley.at[k]);
              for (std::size_t i = 0; i < shot.size(); i++) mix[from + i] += shot[i];
              for (std::size_t i = 0; i < hit.size(); i++) mix[from + i] += volley.hits[k] * hit[i];
            }
            visit(volley, mix);
          }
}

}  // namespace volleys
