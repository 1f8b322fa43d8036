// Sound through SDL's dummy audio driver (the mixer runs in real time, nothing is heard), and
// silent running without an audio device.
#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "support.h"

namespace {

// A mono 16-bit WAV of a square wave lasting ms milliseconds.
std::string Wav(int ms) { return WavBytes(ms, 22050, 100, 0x2000); }

// Waits (in real time) until the condition holds; false after a minute, as the mixer may run
// far behind on a loaded machine.
bool WaitFor(const std::function<bool()>& done) {
  const Uint64 deadline = SDL_GetTicks64() + 60000;
  while (!done()) {
    if (SDL_GetTicks64() > deadline) return false;
    SDL_Delay(5);
  }
  return true;
}

bool Plays(const KitSoundBuffer& b) { return b.channel >= 0 && Mix_Playing(b.channel) != 0; }

class KitSound : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dir.Write("MUSIC/short.wav", Wav(1500));
    dir.Write("MUSIC/blip.wav", Wav(50));
    dir.Write("MUSIC/notes.txt", "not a sound");
  }
  TempDir dir;
  std::string Path(const char* name) const { return dir.path() + "/MUSIC/" + name; }
};

}  // namespace

TEST_F(KitSound, ThreeOverlappingPlaysAndAFourthRestartsTheOldest) {
  const int s = LoadSound(Path("short.wav").c_str(), 3, -1);
  ASSERT_GT(s, 0);
  EXPECT_EQ(IsSoundPlaying(s), 0);
  for (int i = 0; i < 3; i++) StartSound(s, kPlayOnce, 1);
  auto buffers = KitTestSoundBuffers(s);
  ASSERT_EQ(buffers.size(), 3u);
  for (const KitSoundBuffer& b : buffers) {
    EXPECT_TRUE(Plays(b)) << "channel " << b.channel;
    EXPECT_GT(b.startedBy, 0);
  }
  EXPECT_EQ(IsSoundPlaying(s), 1);

  // A fourth play while all three run: the buffer of the first play starts over, so it ends
  // half a second after the other two.
  SDL_Delay(500);
  int oldest = 0;
  for (int i = 1; i < 3; i++)
    if (buffers[static_cast<size_t>(i)].startedBy < buffers[static_cast<size_t>(oldest)].startedBy) oldest = i;
  StartSound(s, kPlayOnce, 1);
  const auto after = KitTestSoundBuffers(s);
  for (int i = 0; i < 3; i++) {
    if (i == oldest)
      EXPECT_GT(after[static_cast<size_t>(i)].startedBy, buffers[static_cast<size_t>(i)].startedBy);
    else
      EXPECT_EQ(after[static_cast<size_t>(i)].startedBy, buffers[static_cast<size_t>(i)].startedBy);
  }
  // The two untouched plays end first; the restarted one is still playing then.
  ASSERT_TRUE(WaitFor([&] {
    for (int i = 0; i < 3; i++)
      if (i != oldest && Plays(after[static_cast<size_t>(i)])) return false;
    return true;
  }));
  EXPECT_TRUE(Plays(after[static_cast<size_t>(oldest)]));
  EXPECT_EQ(IsSoundPlaying(s), 1);
  StopSound(s);
  EXPECT_EQ(IsSoundPlaying(s), 0);
}

TEST_F(KitSound, OncePlaysToItsEnd) {
  const int blip = LoadSound(Path("blip.wav").c_str(), 3);
  ASSERT_GT(blip, 0);
  StartSound(blip, kPlayOnce, 1);
  EXPECT_EQ(IsSoundPlaying(blip), 1);
  EXPECT_TRUE(WaitFor([&] { return IsSoundPlaying(blip) == 0; }));
}

TEST_F(KitSound, LoopingPlaysUntilStoppedAndStopStopsEveryBuffer) {
  const int blip = LoadSound(Path("blip.wav").c_str(), 3);
  ASSERT_GT(blip, 0);
  StartSound(blip, kPlayLoop, 1);
  StartSound(blip, kPlayOnce, 1);
  SDL_Delay(300);  // six times the sound's length
  EXPECT_EQ(IsSoundPlaying(blip), 1);
  StopSound(blip);
  EXPECT_EQ(IsSoundPlaying(blip), 0);
  for (const KitSoundBuffer& b : KitTestSoundBuffers(blip)) EXPECT_FALSE(Plays(b));
}

TEST_F(KitSound, SoundsKeepTheirOwnChannels) {
  const int a = LoadSound(Path("short.wav").c_str(), 3);
  const int b = LoadSound(Path("short.wav").c_str(), 3);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  for (int i = 0; i < 3; i++) StartSound(a, kPlayLoop, 1);
  StartSound(b, kPlayOnce, 1);
  EXPECT_EQ(IsSoundPlaying(a), 1);
  StopSound(b);
  EXPECT_EQ(IsSoundPlaying(a), 1);
  EXPECT_EQ(IsSoundPlaying(b), 0);
  ReleaseSound(a);
  EXPECT_EQ(IsSoundPlaying(a), -1);
  EXPECT_EQ(KitTestLiveHandles(), 1);
}

TEST_F(KitSound, InvalidHandlesAndFailedLoads) {
  EXPECT_EQ(LoadSound(Path("missing.wav").c_str(), 3), -1);
  EXPECT_EQ(LoadSound(Path("notes.txt").c_str(), 3), -1);
  for (int h : {-1, 0, 4242}) {
    EXPECT_EQ(IsSoundPlaying(h), -1);
    StartSound(h, kPlayOnce, 1);
    StopSound(h);
    EXPECT_EQ(ReleaseSound(h) <= 0, true);
  }
  const int s = LoadSound(Path("short.wav").c_str(), 3);
  ReleaseSound(s);
  StartSound(s, kPlayOnce, 1);
  EXPECT_EQ(IsSoundPlaying(s), -1);
  EXPECT_EQ(KitTestLiveHandles(), 0);
}

// A sound that cannot be loaded is left out with one line naming it as the game spelled it and
// saying why; a FIFO is refused at once instead of waiting for a writer.
TEST_F(KitSound, ASoundLeftOutIsNamedWithTheReason) {
  dir.Write("MUSIC/folder.wav/inside", "");
  ASSERT_EQ(mkfifo(Path("fifo.mp3").c_str(), 0600), 0);
  ScopedChdir cd(dir.path());
  const struct {
    const char* path;
    const char* why;
  } cases[] = {
      {"MUSIC\\missing.wav", "no such file"},
      {"MUSIC\\folder.wav", "a folder, not a file"},
      {"MUSIC\\fifo.mp3", "a FIFO, not a file"},
      {"MUSIC\\notes.txt", "not a WAV or MP3 sound ("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadSound(c.path, 3), -1);
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string line = std::string("velkorand: the sound ") + c.path + " is left out: " + c.why;
    EXPECT_EQ(said.substr(0, line.size()), line);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
  testing::internal::CaptureStderr();
  EXPECT_GT(LoadSound("MUSIC\\blip.wav", 3), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(KitSound, BackslashPathAndMp3) {
  ScopedChdir cd(dir.path());
  EXPECT_GT(LoadSound("MUSIC\\short.wav", 3), 0);
  const std::string mp3 = DataDir() + "/MUSIC/start.mp3";
  if (FILE* f = std::fopen(mp3.c_str(), "rb")) {
    std::fclose(f);
    const int m = LoadSound(mp3.c_str(), 3);
    ASSERT_GT(m, 0);
    StartSound(m, kPlayOnce, 1);
    EXPECT_EQ(IsSoundPlaying(m), 1);
  }
}

// Without a device the sounds run on a silent driver: a file loads, plays and ends as it would
// aloud, and a broken one fails to load just the same.
TEST(KitSoundSilent, NoAudioDeviceStillLoadsPlaysAndEnds) {
  KitTestReset();
  TempDir dir;
  dir.Write("s.wav", Wav(300));
  dir.Write("broken.wav", std::string("RIFF\x10\0\0\0WAVEgarbage-garbage", 28));
  const char* old = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-device", 1);
  KitTestUseHeadless();
  testing::internal::CaptureStderr();
  const bool started = StartLibrary() == 0;
  const std::string said = testing::internal::GetCapturedStderr();
  if (old)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(started);
  EXPECT_NE(said.find("playing silent"), std::string::npos);
  const int s = LoadSound((dir.path() + "/s.wav").c_str(), 3);
  EXPECT_GT(s, 0);
  EXPECT_EQ(LoadSound((dir.path() + "/none.wav").c_str(), 3), -1);
  EXPECT_EQ(LoadSound((dir.path() + "/broken.wav").c_str(), 3), -1);
  StartSound(s, kPlayOnce, 1);
  EXPECT_EQ(IsSoundPlaying(s), 1);
  EXPECT_TRUE(WaitFor([&] { return IsSoundPlaying(s) == 0; }));
  StartSound(s, kPlayLoop, 1);
  StopSound(s);
  EXPECT_EQ(IsSoundPlaying(s), 0);
  EXPECT_EQ(KitTestLiveHandles(), 1);
  KitTestReset();
  EXPECT_EQ(KitTestLiveHandles(), 0);
}

// Without any sound card, SDL's ALSA back end used to let alsa-lib print eight lines of its own
// before the kit's one line; the kit's line alone says it now. alsa-lib's printing is back once
// the probe is over, so later errors still show.
TEST(KitSoundSilent, WithoutASoundCardOnlyTheKitsLineIsSaid) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error))
    if (entry.path().filename().string().rfind("controlC", 0) == 0)
      GTEST_SKIP() << "this machine has a sound card (" << entry.path() << ")";
  void* alsa = SDL_LoadObject("libasound.so.2");
  if (!alsa) GTEST_SKIP() << "no alsa-lib here: " << SDL_GetError();

  KitTestReset();
  const char* oldAudio = std::getenv("SDL_AUDIODRIVER");
  const char* oldVideo = std::getenv("SDL_VIDEODRIVER");
  const std::string savedAudio = oldAudio ? oldAudio : "", savedVideo = oldVideo ? oldVideo : "";
  unsetenv("SDL_AUDIODRIVER");
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  testing::internal::CaptureStderr();
  const int started = StartLibrary();
  // An ALSA error of the program's own after the start still reaches stderr.
  using PcmOpen = int (*)(void**, const char*, int, int);
  const auto pcmOpen = reinterpret_cast<PcmOpen>(SDL_LoadFunction(alsa, "snd_pcm_open"));
  void* pcm = nullptr;
  const int opened = pcmOpen ? pcmOpen(&pcm, "velkorand-no-such-device", 0, 0) : 0;
  const std::string said = testing::internal::GetCapturedStderr();
  for (auto [name, had, value] : {std::tuple{"SDL_AUDIODRIVER", oldAudio != nullptr, savedAudio},
                                  std::tuple{"SDL_VIDEODRIVER", oldVideo != nullptr, savedVideo}}) {
    if (had)
      setenv(name, value.c_str(), 1);
    else
      unsetenv(name);
  }
  KitTestReset();

  ASSERT_EQ(started, 0) << said;
  ASSERT_NE(pcmOpen, nullptr);
  EXPECT_LT(opened, 0);
  // What start-up said: at most the kit's line (none when a sound server answered instead).
  const size_t later = said.find("velkorand-no-such-device");
  ASSERT_NE(later, std::string::npos) << "alsa-lib's own error was hidden:\n" << said;
  const std::string atStart = said.substr(0, said.rfind('\n', later) + 1);
  EXPECT_EQ(atStart.find("ALSA lib"), std::string::npos) << atStart;
  EXPECT_LE(std::count(atStart.begin(), atStart.end(), '\n'), 1) << atStart;
  if (!atStart.empty()) {
    EXPECT_EQ(atStart.rfind("velkorand: no audio device", 0), 0u) << atStart;
  }
}

// While the window is minimized or in the background the game stands still inside PumpMessages,
// and every sound with it: each playing channel pauses, keeps its place and still counts as
// playing (the music control must not take a paused jingle for ended); once the window is back,
// they play on, and a sound that was not playing stays silent.
TEST_F(KitSound, InactiveWindowPausesEverySoundUntilItIsBack) {
  dir.Write("MUSIC/long.wav", Wav(20000));
  const int loop = LoadSound(Path("short.wav").c_str(), 3);
  const int once = LoadSound(Path("long.wav").c_str(), 3);
  const int idle = LoadSound(Path("blip.wav").c_str(), 3);
  ASSERT_GT(loop, 0);
  ASSERT_GT(once, 0);
  ASSERT_GT(idle, 0);
  StartSound(loop, kPlayLoop, 1);
  StartSound(loop, kPlayLoop, 1);
  StartSound(once, kPlayOnce, 1);
  auto playing = [&] {
    std::vector<int> channels;
    for (int h : {loop, once})
      for (const KitSoundBuffer& b : KitTestSoundBuffers(h))
        if (Plays(b)) channels.push_back(b.channel);
    return channels;
  };
  const std::vector<int> before = playing();
  ASSERT_EQ(before.size(), 3u);

  struct Case {
    const char* what;
    std::function<void()> leave;
    std::vector<std::function<void()>> steps;  // one per turn of the wait; the last ends it
    int pumpResult;
  };
  const Case cases[] = {
      {"focus lost and regained", [] { KitTestFocus(false); }, {[] { KitTestFocus(true); }}, 0},
      {"minimized and restored", [] { KitTestMinimize(true); }, {[] { KitTestMinimize(false); }}, 0},
      {"minimized and unfocused: restored is not enough",
       [] {
         KitTestMinimize(true);
         KitTestFocus(false);
       },
       {[] { KitTestMinimize(false); }, [] { KitTestFocus(true); }}, 0},
      {"closed while in the background", [] { KitTestFocus(false); }, {[] { KitTestCloseWindow(); }}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    size_t turns = 0;
    KitTestOnInactiveWait([&] {
      for (int ch : before) EXPECT_EQ(Mix_Paused(ch), 1) << "channel " << ch;
      EXPECT_EQ(IsSoundPlaying(loop), 1);
      EXPECT_EQ(IsSoundPlaying(once), 1);
      EXPECT_EQ(IsSoundPlaying(idle), 0);
      if (turns < c.steps.size()) c.steps[turns]();
      turns++;
    });
    c.leave();
    EXPECT_EQ(PumpMessages(), c.pumpResult);
    EXPECT_EQ(turns, c.steps.size()) << "the pump waited until the window was back";
    for (int ch : before) EXPECT_EQ(Mix_Paused(ch), 0) << "channel " << ch;
    EXPECT_EQ(playing(), before);
    EXPECT_EQ(IsSoundPlaying(idle), 0);
  }
}
