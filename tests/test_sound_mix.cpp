// The shipped sounds as the game's mixer plays them: loaded into the kit's open mixer (44.1 kHz
// stereo S16) and added up offline sample by sample, as the mixer adds its channels at full volume.
// The loudest moment the game can make stays below full scale over every music, and a shot and
// a hit stand out of every music.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "../tools/mixmeter/loudness.h"
#include "../tools/mixmeter/volleys.h"
#include "support.h"

namespace {

using Samples = std::vector<int16_t>;

Samples Load(const char* name) {
  Samples pcm;
  const std::string path = DataDir() + "/MUSIC/" + name;
  if (Mix_Chunk* chunk = Mix_LoadWAV(path.c_str())) {
    const int16_t* data = reinterpret_cast<const int16_t*>(chunk->abuf);
    pcm.assign(data, data + chunk->alen / 2);
    Mix_FreeChunk(chunk);
  }
  return pcm;
}

template <class V>
size_t IndexOfMax(const V& s) { return static_cast<size_t>(std::max_element(s.begin(), s.end()) - s.begin()); }
template <class V>
size_t IndexOfMin(const V& s) { return static_cast<size_t>(std::min_element(s.begin(), s.end()) - s.begin()); }

class SoundMix : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0) << "no mixer open under SDL's dummy audio driver";
    ASSERT_EQ(rate, 44100);
    ASSERT_EQ(format, AUDIO_S16SYS);
    ASSERT_EQ(channels, 2);
    for (const char* name : {"tama.wav", "teki.wav"}) {
      ASSERT_FALSE(Load(name).empty()) << name;
    }
    shot_ = Load("tama.wav");
    hit_ = Load("teki.wav");
  }
  Samples shot_, hit_;
};

const char* const kMusics[] = {"start.mp3", "normal.mp3", "item.wav"};

}  // namespace

// Every volley of effects the game can make (see volleys.h). A music is a loop heard from
// anywhere: its loudest sample can fall on the effects' loudest, so each is put exactly there,
// with either sign.
TEST_F(SoundMix, TheLoudestMomentStaysBelowFullScale) {
  struct Music {
    const char* name;
    Samples pcm;
    size_t highest, lowest;  // stereo frames of its highest and lowest sample
    int worst = 0;
    std::string worstVolley;
  };
  std::vector<Music> musics;
  for (const char* name : kMusics) {
    Samples pcm = Load(name);
    ASSERT_FALSE(pcm.empty()) << name;
    const size_t highest = IndexOfMax(pcm) / 2, lowest = IndexOfMin(pcm) / 2;
    musics.push_back({name, std::move(pcm), highest, lowest, 0, ""});
  }

  volleys::ForEach(shot_, hit_, [&](const volleys::Volley& volley, const std::vector<int>& effects) {
    // The sounds are mono, so both channels of a frame hold the same value.
    const size_t effectsHighest = IndexOfMax(effects) / 2, effectsLowest = IndexOfMin(effects) / 2;
    for (Music& m : musics) {
      const size_t frames = m.pcm.size() / 2;
      for (const bool up : {true, false}) {
        // The music from the frame that puts its peak on the effects' peak, round the loop.
        const size_t start =
            (frames + (up ? m.highest : m.lowest) % frames - (up ? effectsHighest : effectsLowest) % frames) % frames;
        int top = 0;
        for (size_t i = 0; i < effects.size(); i++) {
          const int sample = m.pcm[(2 * start + i) % m.pcm.size()] + effects[i];
          top = std::max(top, up ? sample : -sample);
        }
        if (top > m.worst) {
          m.worst = top;
          m.worstVolley = volley.Describe();
        }
      }
    }
  });
  // 32767 is where the mixer clamps; a little room is left below it for another decoder's or
  // resampler's overshoot.
  for (const Music& m : musics)
    EXPECT_LT(m.worst, 30000) << "the loudest moment over " << m.name << " (" << m.worstVolley << ") reaches "
                              << m.worst << " of 32767";
}

// Loudness as BS.1770 weighs it: a shot and a hit over their own length, the music over 400 ms
// windows. Both effects stand out of the music's usual level and are not lost in its loud parts.
TEST_F(SoundMix, ShotsAndHitsStandOutOfTheMusic) {
  const double shot = loudness::Whole(shot_), hit = loudness::Whole(hit_);
  for (const char* name : kMusics) {
    SCOPED_TRACE(name);
    const std::vector<double> windows = loudness::Momentary(Load(name));
    ASSERT_FALSE(windows.empty());
    const double median = windows[windows.size() / 2], loud = windows[windows.size() * 9 / 10];
    for (const auto& [what, level] : {std::pair{"shot", shot}, std::pair{"hit", hit}}) {
      EXPECT_GE(level, median + 1.5) << what << " at " << level << " LUFS, the music's median " << median;
      EXPECT_GE(level, loud + 0.5) << what << " at " << level << " LUFS, the music's loud tenth " << loud;
    }
  }
}
