// Makes every sound of the game under data/MUSIC/: two effects and three pieces of music, all
// synthesized here. Each is measured before it counts as made: length, peak, a one-shot's
// silent ends, a loop's seam, and for an MP3 the decoded length, which must equal the source's
// or the loop would drift and click.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "assetgen.h"
#include "checks.h"
#include "lame.h"
#include "synth.h"
#include "tunes.h"
#include "wavfile.h"

namespace {

using namespace audio;

struct Sound {
  const char* name;
  Buffer (*make)(int startBar);
  int loopBars;  // 0 for a sound played once
  bool mp3;
  double peak;  // level the mix is scaled to
  Limits limits;
};

// Levels, as the game's mixer adds every sound at full volume and clips the sum: the stage tune
// sits at about -25 LUFS (the median of its 400 ms windows), the power-up tune and the jingle
// 1 LU above it, one shot and one hit each about 3 LU above it, so that they stand out of the
// music; a kill plays the hit twice at once, 6 dB more. Then the loudest moment the game can
// make, three shots close together and three hits at once on the music's own peak, still stays
// about 1.5 dB below full scale. The peaks below are what the mixes are scaled to; the limits
// guard that headroom.
const Sound kSounds[] = {
    {"tama.wav", [](int) { return ShotSound(); }, 0, false, 0.105, {0.08, 0.30, 0.15, false}},
    {"teki.wav", [](int) { return HitSound(); }, 0, false, 0.131, {0.08, 0.30, 0.15, false}},
    {"start.mp3", [](int) { return StartJingle(); }, 0, true, 0.167, {8.0, 8.8, 0.2, false}},
    {"normal.mp3", StageMusic, kStageMusicBars, true, 0.165, {20.0, 60.0, 0.2, true}},
    {"item.wav", PowerUpMusic, kPowerUpMusicBars, false, 0.149, {20.0, 60.0, 0.2, true}},
};

std::string Describe(const Measurement& m, bool loop) {
  char text[200];
  std::snprintf(text, sizeof text, "%.3f s, peak %.1f dBFS, rms %.1f dBFS", m.seconds, Decibels(m.peak), Decibels(m.rms));
  std::string line = text;
  if (loop) {
    std::snprintf(text, sizeof text, ", seam jump %.4f (99.9%% of jumps below %.4f)", m.seamStep, m.usualStep);
    line += text;
  }
  return line;
}

bool Report(const std::string& what, const Measurement& m, const Limits& limits) {
  const std::vector<std::string> problems = Problems(m, limits);
  for (const std::string& p : problems) std::fprintf(stderr, "audio: %s %s\n", what.c_str(), p.c_str());
  return problems.empty();
}

// A loop played from its middle bar must be the same sound turned round by half its length.
// That holds only if every note tail and echo that runs past the end is heard at the start, and
// no effect in the mix keeps state across the seam: the one-sample seam jump cannot tell a cut
// tail from the hi-hats' noise, this can. Returns the largest difference, relative to the peak.
double TurnError(const Sound& sound, const Buffer& mix) {
  const int half = sound.loopBars / 2;
  const Buffer turned = sound.make(half);
  if (turned.size() != mix.size()) return 1.0;
  const size_t shift = mix.size() / static_cast<size_t>(sound.loopBars) * static_cast<size_t>(half);
  double error = 0.0;
  for (size_t i = 0; i < mix.size(); ++i)
    error = std::max(error, std::fabs(turned[i] - mix[(i + shift) % mix.size()]));
  return error / std::max(Peak(mix), 1e-12);
}

// Makes, checks and writes one sound; false if anything failed.
bool MakeSound(const Sound& sound, const std::filesystem::path& folder) {
  const std::string label = std::string("MUSIC/") + sound.name;
  Buffer mix;
  try {
    mix = sound.make(0);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "audio: %s: %s\n", label.c_str(), e.what());
    return false;
  }
  const std::vector<int16_t> pcm = ToPcm16(mix, sound.peak);
  const Measurement source = Measure(pcm);
  bool ok = Report(label, source, sound.limits);
  if (sound.loopBars > 0) {
    double error = 1.0;
    try {
      error = TurnError(sound, mix);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "audio: %s: %s\n", label.c_str(), e.what());
    }
    std::printf("%s: played from bar %d it differs from itself turned round by %.1e of its peak\n", label.c_str(),
                sound.loopBars / 2 + 1, error);
    // Far below one step of 16-bit output.
    if (error > 1e-6) {
      std::fprintf(stderr, "audio: %s is not seamless: played from its middle bar it differs by %.6f of its peak\n",
                   label.c_str(), error);
      ok = false;
    }
  }

  // An absolute path, so that lame can never take a file name for an option.
  const std::string path = std::filesystem::absolute(folder / sound.name).string();
  std::string error;
  if (!sound.mp3) {
    if (!WriteWav(path, pcm)) {
      std::fprintf(stderr, "audio: cannot write %s\n", path.c_str());
      return false;
    }
    std::printf("%s: %s\n", label.c_str(), Describe(source, sound.limits.loop).c_str());
    return ok;
  }

  std::vector<int16_t> decoded;
  if (!EncodeMp3(pcm, path, error) || !DecodeMp3(path, decoded, error)) {
    std::fprintf(stderr, "audio: %s: %s\n", label.c_str(), error.c_str());
    return false;
  }
  std::printf("%s: source %s\n", label.c_str(), Describe(source, sound.limits.loop).c_str());
  std::printf("%s: decoded %s, %zu of %zu samples, %ju bytes\n", label.c_str(),
              Describe(Measure(decoded), sound.limits.loop).c_str(), decoded.size(), pcm.size(),
              static_cast<uintmax_t>(std::filesystem::file_size(path)));
  if (decoded.size() != pcm.size()) {
    std::fprintf(stderr, "audio: %s decodes to %zu samples, not %zu: keep lame's info tag\n", label.c_str(),
                 decoded.size(), pcm.size());
    ok = false;
  }
  return Report(label + " (decoded)", Measure(decoded), sound.limits) && ok;
}

}  // namespace

int MakeAudio(const std::string& dataDir) {
  const std::filesystem::path folder = std::filesystem::path(dataDir) / "MUSIC";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "audio: cannot make %s: %s\n", folder.string().c_str(), error.message().c_str());
    return static_cast<int>(std::size(kSounds));
  }
  int failures = 0;
  for (const Sound& sound : kSounds)
    if (!MakeSound(sound, folder)) ++failures;
  return failures;
}
