/*
 * Writes and reads the game's 16-bit mono WAV files at kRate. All numbers are little-endian and go
 * through the Put and Get helpers. WriteWav emits a fixed 44-byte header and then the samples.
 * ReadWav walks the RIFF chunks and accepts a data chunk only after a format chunk that matches
 * the game's format.
 */
#include "wavfile.h"

#include <fstream>
#include <iterator>

#include "synth.h"

namespace audio {

namespace {

void Put16(std::string& out, uint32_t v) {
  // Low byte first, as RIFF requires.
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}

void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

uint32_t Get16(const std::string& in, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(in[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(in[at + 1])) << 8;
}

uint32_t Get32(const std::string& in, size_t at) { return Get16(in, at) | Get16(in, at + 2) << 16; }

}  // namespace

bool WriteWav(const std::string& path, const std::vector<int16_t>& pcm) {
  // Two bytes a sample. The RIFF size field, 36 + dataBytes, is the whole file less its first 8
  // bytes.
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, kRate);
  Put32(out, kRate * 2);  // bytes per second
  Put16(out, 2);          // bytes per frame
  Put16(out, 16);         // bits per sample
  out += "data";
  Put32(out, dataBytes);
  // The cast keeps the two's complement bits, so -1 is written as 0xffff.
  for (int16_t s : pcm) Put16(out, static_cast<uint16_t>(s));
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  // True only if opening and writing both left the stream good.
  return static_cast<bool>(file);
}

bool ReadWav(const std::string& path, std::vector<int16_t>& pcm, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  const std::string in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (in.size() < 12 || in.compare(0, 4, "RIFF") != 0 || in.compare(8, 4, "WAVE") != 0) {
    error = path + ": not a WAV file";
    return false;
  }
  bool formatOk = false;
  // Each chunk has a 4-byte id and a 4-byte size before its body. The loop stops once fewer than 8
  // bytes remain.
  for (size_t at = 12; at + 8 <= in.size();) {
    const std::string id = in.substr(at, 4);
    const size_t size = Get32(in, at + 4);
    const size_t body = at + 8;
    // Comparing against the bytes left avoids overflowing body + size.
    if (size > in.size() - body) {
      error = path + ": chunk '" + id + "' runs past the end";
      return false;
    }
    if (id == "fmt " && size >= 16) {
      // The fields read are format tag 1, one channel, the sample rate, and 16 bits at offset 14.
      formatOk = Get16(in, body) == 1 && Get16(in, body + 2) == 1 && Get32(in, body + 4) == kRate &&
                 Get16(in, body + 14) == 16;
      if (!formatOk) {
        error = path + ": not 16-bit mono PCM at " + std::to_string(kRate) + " Hz";
        return false;
      }
    } else if (id == "data") {
      if (!formatOk) {
        error = path + ": data before format";
        return false;
      }
      // An odd trailing byte of the data chunk is dropped.
      pcm.resize(size / 2);
      for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(Get16(in, body + 2 * i));
      return true;
    }
    // An odd-sized chunk is followed by one pad byte, which must be skipped to reach the next id.
    at = body + size + (size & 1);
  }
  error = path + ": no data chunk";
  return false;
}

}  // namespace audio
