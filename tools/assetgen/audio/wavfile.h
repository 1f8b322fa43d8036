// 16-bit mono PCM WAV files at the game's sound rate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

bool WriteWav(const std::string& path, const std::vector<int16_t>& pcm);

// Reads a 16-bit mono PCM WAV at kRate; false (with a reason) for anything else.
bool ReadWav(const std::string& path, std::vector<int16_t>& pcm, std::string& error);

}  // namespace audio
