// MP3 encoding and decoding through the lame command (Debian package "lame").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

// Encodes with fixed settings, so the same samples always give the same bytes. lame's info tag
// is kept: with it the decoder drops the encoder's delay and padding, and the decoded sound is
// exactly as long as the source, which keeps a loop seamless.
bool EncodeMp3(const std::vector<int16_t>& pcm, const std::string& mp3Path, std::string& error);

// Decodes an MP3 the way the game's mixer will see it.
bool DecodeMp3(const std::string& mp3Path, std::vector<int16_t>& pcm, std::string& error);

}  // namespace audio
