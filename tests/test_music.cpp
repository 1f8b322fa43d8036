// Music control: the jingle, then the stage music, or the power-up music once the item is down.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "support.h"

namespace {

// A mono 16-bit 44.1 kHz WAV file holding a square wave (amplitude 0 gives silence).
std::string SquareWav(int ms, int periodSamples, int amplitude) { return WavBytes(ms, 44100, periodSamples, amplitude); }

// Waits, pumping nothing, until the sound has stopped playing: the mixer plays in real time,
// which on a loaded machine can take many times the sound's length.
void WaitUntilSilent(int handle) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (IsSoundPlaying(handle) == 1 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

struct SoundEvent {
  int frame;
  KitOp op;
  int handle;
  int type;
  bool operator==(const SoundEvent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SoundEvent& e) {
  return out << "{frame " << e.frame << (e.op == KitOp::StartSound ? ", start " : ", stop ") << e.handle
             << ", type " << e.type << "}";
}

}  // namespace

class Music : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dir_.Write("start.wav", SquareWav(30, 100, 6000));
    dir_.Write("long.wav", SquareWav(3000, 100, 0));
    dir_.Write("normal.wav", SquareWav(200, 20, 6000));
    dir_.Write("item.wav", SquareWav(200, 40, 6000));
    shortJingle_ = LoadSound((dir_.path() + "/start.wav").c_str(), 3);
    longJingle_ = LoadSound((dir_.path() + "/long.wav").c_str(), 3);
    stage_ = LoadSound((dir_.path() + "/normal.wav").c_str(), 3);
    powerUp_ = LoadSound((dir_.path() + "/item.wav").c_str(), 3);
    ASSERT_GE(shortJingle_, 0);
    ASSERT_GE(longJingle_, 0);
    ASSERT_GE(stage_, 0);
    ASSERT_GE(powerUp_, 0);
  }

  // Runs the music control for frames 1 to last. In each frame listed in destroyAt the
  // power item is shot down after the music control, as in the stage's frame order. A long
  // jingle ends in frame jingleEnd; a short one is let run out after frame 1.
  std::vector<SoundEvent> Run(int last, const std::set<int>& destroyAt, int jingleEnd) {
    std::vector<SoundEvent> events;
    for (int frame = 1; frame <= last; frame++) {
      gFrameCount = frame;
      KitTestClearCalls();
      UpdateMusic();
      for (const KitCall& c : KitTestCalls())
        if ((c.op == KitOp::StartSound || c.op == KitOp::StopSound) && c.handle != -1)
          events.push_back({frame, c.op, c.handle, c.op == KitOp::StartSound ? c.type : 0});
      if (frame == 1 && gStartJingle == shortJingle_) WaitUntilSilent(gStartJingle);
      if (frame == jingleEnd) StopSound(gStartJingle);
      if (destroyAt.count(frame)) {
        gPowerItem = PowerItem{200, 1, 200, 300, 0, 1};
        gShots[0] = PlayerShot{200, 300, 0, 1};
        HitTestShotsVsItem();
        EXPECT_EQ(gPowerItem.state, 0);
      }
    }
    return events;
  }

  TempDir dir_;
  int shortJingle_ = -1, longJingle_ = -1, stage_ = -1, powerUp_ = -1;
};

TEST_F(Music, TheJingleThenTheStageMusicOrThePowerUpMusic) {
  const int J = shortJingle_, L = longJingle_, S = stage_, P = powerUp_;
  constexpr KitOp kStart = KitOp::StartSound, kStop = KitOp::StopSound;
  struct Case {
    const char* name;
    int jingle, stageMusic, last;
    std::set<int> destroyAt;
    int jingleEnd;
    std::vector<SoundEvent> expected;
  } cases[] = {
      {"the stage music from frame 550", J, S, 1000, {}, 0, {{1, kStart, J, 1}, {550, kStart, S, 3}}},
      {"item down in frame 300: the power-up music from 550 instead",
       J, S, 1000, {300}, 0, {{1, kStart, J, 1}, {550, kStop, S, 0}, {550, kStart, P, 3}}},
      {"item down in frame 2000: the switch in frame 2001",
       J, S, 2100, {2000}, 0,
       {{1, kStart, J, 1}, {550, kStart, S, 3}, {2001, kStop, S, 0}, {2001, kStart, P, 3}}},
      {"a second item down switches again",
       J, S, 3100, {2000, 3000}, 0,
       {{1, kStart, J, 1}, {550, kStart, S, 3}, {2001, kStop, S, 0}, {2001, kStart, P, 3},
        {3001, kStop, S, 0}, {3001, kStart, P, 3}}},
      {"a jingle still playing at 550 holds the stage music back",
       L, S, 1000, {}, 700, {{1, kStart, L, 1}, {701, kStart, S, 3}}},
      {"and the power-up music as well",
       L, S, 1000, {300}, 700, {{1, kStart, L, 1}, {701, kStop, S, 0}, {701, kStart, P, 3}}},
      {"a missing stage music: silence, then the power-up music",
       J, -1, 2100, {2000}, 0, {{1, kStart, J, 1}, {2001, kStart, P, 3}}},
      {"a jingle that cannot play counts as ended", -1, S, 1000, {}, 0, {{550, kStart, S, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StopSound(L);
    gStartJingle = c.jingle;
    gStageMusic = c.stageMusic;
    gPowerUpMusic = P;
    gMusicStarted = 0;
    gPoweredUp = 0;
    EXPECT_EQ(Run(c.last, c.destroyAt, c.jingleEnd), c.expected);
    EXPECT_EQ(gMusicStarted, 1);
  }
}

// One short run with SDL's disk audio driver: the mixed output shows the jingle sounding
// first and the stage music after it.
TEST(MusicOutput, TheJingleAndThenTheStageMusicReallySound) {
  TempDir dir;
  dir.Write("start.wav", SquareWav(300, 100, 8000));   // 441 Hz
  dir.Write("normal.wav", SquareWav(400, 20, 8000));   // 2205 Hz
  const std::string raw = dir.path() + "/out.raw";
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  const bool hadDriver = driver != nullptr;
  const std::string previousDriver = hadDriver ? driver : "";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  KitTestReset();
  KitTestUseHeadless();
  ASSERT_EQ(StartLibrary(), 0);
  ResetGameState();
  gStartJingle = LoadSound((dir.path() + "/start.wav").c_str(), 3);
  gStageMusic = LoadSound((dir.path() + "/normal.wav").c_str(), 3);
  gPowerUpMusic = -1;
  ASSERT_GE(gStartJingle, 0);
  ASSERT_GE(gStageMusic, 0);
  // Frames go as fast as they can until 549, then at a display's pace until the music starts.
  for (gFrameCount = 1; gMusicStarted == 0 && gFrameCount < 1000; gFrameCount++) {
    UpdateMusic();
    if (gFrameCount >= 549) std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  ASSERT_EQ(gMusicStarted, 1);
  // Some 0.6 s of the music into the output: the driver writes in real time, or later on a
  // loaded machine, never less.
  const std::uintmax_t enough = std::filesystem::file_size(raw) + 44100 * 4 * 6 / 10;
  for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       std::filesystem::file_size(raw) < enough && std::chrono::steady_clock::now() < deadline;)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  KitTestReset();
  if (hadDriver) {
    setenv("SDL_AUDIODRIVER", previousDriver.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  unsetenv("SDL_DISKAUDIOFILE");

  // Raw signed 16-bit little-endian stereo at 44.1 kHz; the left channel in 10 ms blocks,
  // each told apart by how often the wave crosses zero.
  std::ifstream in(raw, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t frames = bytes.size() / 4;
  ASSERT_GT(frames, 44100u / 2);
  auto left = [&](size_t i) {
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[4 * i]) |
                                     (static_cast<std::uint8_t>(bytes[4 * i + 1]) << 8));
  };
  int jingleBlocks = 0, musicBlocks = 0, lastJingle = -1, firstMusic = -1, firstSound = -1;
  for (size_t b = 0; (b + 1) * 441 <= frames; b++) {
    int peak = 0, crossings = 0;
    for (size_t i = b * 441; i < (b + 1) * 441; i++) {
      peak = std::max(peak, std::abs(static_cast<int>(left(i))));
      if (i > b * 441 && (left(i) >= 0) != (left(i - 1) >= 0)) crossings++;
    }
    if (peak < 1000) continue;
    const int block = static_cast<int>(b);
    if (firstSound < 0) firstSound = block;
    if (crossings >= 5 && crossings <= 13) {
      jingleBlocks++;
      lastJingle = block;
    }
    if (crossings >= 35 && crossings <= 55) {
      musicBlocks++;
      if (firstMusic < 0) firstMusic = block;
    }
  }
  EXPECT_GE(jingleBlocks, 25);  // about 30 blocks of jingle
  EXPECT_GE(musicBlocks, 20);   // and the stage music after it, looping
  EXPECT_LT(firstSound, firstMusic);
  EXPECT_LE(lastJingle, firstMusic);
}
