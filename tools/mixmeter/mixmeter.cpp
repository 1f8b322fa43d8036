// Measures the game's sound mix.
//
//   mixmeter files DATA_DIR     levels of the five sounds as the game's mixer holds them
//   mixmeter capture OUT.raw    a recording of SDL's disk audio driver: clipping and silences
//
// Levels are given two ways: plain RMS in dBFS, and loudness in LUFS (the K-weighting of ITU-R
// BS.1770, ungated), for a short effect over its whole length and for music over 400 ms windows
// (the momentary loudness), of which the median and the loudest tenth are shown.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "loudness.h"
#include "volleys.h"

namespace {

constexpr int kRate = 44100;
constexpr double kFullScale = 32768.0;

// Interleaved stereo S16, the mixer's own format.
using Samples = std::vector<int16_t>;

double Db(double fraction) { return fraction > 0 ? 20.0 * std::log10(fraction) : -200.0; }

double Rms(const Samples& pcm, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; i++) sum += static_cast<double>(pcm[i]) * pcm[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) / kFullScale : 0.0;
}

int Peak(const Samples& pcm) {
  int peak = 0;
  for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

bool LoadChunk(const std::string& path, Samples& pcm) {
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    std::fprintf(stderr, "mixmeter: cannot load %s: %s\n", path.c_str(), Mix_GetError());
    return false;
  }
  const int16_t* data = reinterpret_cast<const int16_t*>(chunk->abuf);
  pcm.assign(data, data + chunk->alen / 2);
  Mix_FreeChunk(chunk);
  return true;
}

struct PeakPair {
  int up = 0, down = 0;  // largest positive value, largest negative magnitude
};

PeakPair Peaks(const std::vector<int>& mix) {
  PeakPair p;
  for (int v : mix) p.up = std::max(p.up, v), p.down = std::max(p.down, -v);
  return p;
}

// The loudest of the game's volleys of effects. A music is a loop that can be anywhere, so its
// own peak can fall on the effects' peak: the worst is the two peaks added.
int WorstEffects(const Samples& shot, const Samples& hit, std::string& how) {
  int worst = 0;
  volleys::ForEach(shot, hit, [&](const volleys::Volley& volley, const std::vector<int>& mix) {
    const PeakPair p = Peaks(mix);
    const int peak = std::max(p.up, p.down);
    if (peak > worst) {
      worst = peak;
      how = volley.Describe();
    }
  });
  return worst;
}

int Files(const std::string& dataDir) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
    std::fprintf(stderr, "mixmeter: no mixer: %s\n", SDL_GetError());
    return 1;
  }
  Mix_Init(MIX_INIT_MP3);
  struct File {
    const char* name;
    bool music;
  };
  const File files[] = {{"tama.wav", false}, {"teki.wav", false}, {"start.mp3", true}, {"normal.mp3", true},
                        {"item.wav", true}};
  std::printf("%-11s %8s %10s %10s %12s %26s\n", "sound", "seconds", "peak dBFS", "rms dBFS", "LUFS (whole)",
              "momentary LUFS median/90%");
  int failures = 0;
  Samples loaded[5];
  for (size_t n = 0; n < std::size(files); n++) {
    const File& f = files[n];
    Samples& pcm = loaded[n];
    if (!LoadChunk(dataDir + "/MUSIC/" + f.name, pcm)) {
      failures++;
      continue;
    }
    std::printf("%-11s %8.3f %10.1f %10.1f %12.1f", f.name, pcm.size() / 2.0 / kRate, Db(Peak(pcm) / kFullScale),
                Db(Rms(pcm, 0, pcm.size())), loudness::Whole(pcm));
    if (f.music) {
      const std::vector<double> m = loudness::Momentary(pcm);
      if (!m.empty()) std::printf(" %17.1f / %5.1f", m[m.size() / 2], m[m.size() * 9 / 10]);
    }
    std::printf("\n");
  }
  if (failures == 0) {
    std::string how;
    const int effects = WorstEffects(loaded[0], loaded[1], how);
    std::printf("loudest effects: %.2f dBFS (%s)\n", Db(effects / kFullScale), how.c_str());
    for (size_t n = 2; n < std::size(files); n++)
      std::printf("  over %-10s  peaks add to %.2f dBFS\n", files[n].name,
                  Db((effects + Peak(loaded[n])) / kFullScale));
  }
  Mix_CloseAudio();
  SDL_Quit();
  return failures == 0 ? 0 : 1;
}

int Capture(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Samples pcm(bytes.size() / 4 * 2);
  for (size_t i = 0; i < pcm.size(); i++)
    pcm[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
  if (pcm.empty()) {
    std::fprintf(stderr, "mixmeter: %s holds no sound\n", path.c_str());
    return 1;
  }
  const size_t frames = pcm.size() / 2;

  long clipped = 0;
  std::vector<bool> clippedSecond(frames / kRate + 1, false);
  for (size_t i = 0; i < pcm.size(); i++)
    if (std::abs(static_cast<int>(pcm[i])) >= 32767) {
      clipped++;
      clippedSecond[i / 2 / kRate] = true;
    }
  long seconds = 0;
  for (size_t s = 0; s < clippedSecond.size(); s++) seconds += clippedSecond[s] ? 1 : 0;

  // 10 ms blocks; silent below -60 dBFS RMS. The first sound is the jingle's start; the longest
  // silent stretch after it is what a player hears as the stage falling silent.
  const size_t block = kRate / 100;
  const double quiet = std::pow(10.0, -60.0 / 20.0);
  std::vector<bool> silent;
  for (size_t b = 0; (b + 1) * block <= frames; b++) silent.push_back(Rms(pcm, 2 * b * block, 2 * (b + 1) * block) < quiet);
  size_t first = 0;
  while (first < silent.size() && silent[first]) first++;
  size_t longest = 0, longestAt = first, run = 0;
  for (size_t b = first; b < silent.size(); b++) {
    run = silent[b] ? run + 1 : 0;
    if (run > longest) longest = run, longestAt = b + 1 - run;
  }
  // A stretch that runs to the end of the recording is the recording ending, not a gap.
  if (longestAt + longest == silent.size() && longest > 0) {
    std::printf("note: the recording ends in %.2f s of silence\n", longest / 100.0);
  }

  std::printf("recorded %.1f s; peak %.2f dBFS\n", frames / static_cast<double>(kRate), Db(Peak(pcm) / kFullScale));
  std::printf("clipped samples (|s| >= 32767): %ld, in %ld of the seconds\n", clipped, seconds);
  if (first < silent.size())
    std::printf("first sound at %.2f s; longest silence after it: %.2f s, from %.2f s (%.2f s after the first sound)\n",
                first / 100.0, longest / 100.0, longestAt / 100.0, (longestAt - first) / 100.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[1] : "";
  if (mode == "files") return Files(argv[2]);
  if (mode == "capture") return Capture(argv[2]);
  std::fprintf(stderr, "usage: mixmeter files DATA_DIR | mixmeter capture OUT.raw\n");
  return 2;
}
