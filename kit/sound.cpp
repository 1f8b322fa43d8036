// Sound on SDL2_mixer. Every play buffer of a sound owns one mixer channel, so overlapping plays
// of one sound never steal another sound's channel. Without an audio device the mixer runs on
// SDL's silent driver instead, so that sounds load, play and end exactly as they would aloud;
// only if even that fails does the kit run mute, where loads still succeed and nothing plays.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "internal.h"

namespace kit {
namespace {

constexpr int kMaxBuffers = 8;

struct Sound {
  bool live = false;
  Mix_Chunk* chunk = nullptr;  // null when running silent
  int buffers = 0;
  int channel[kMaxBuffers] = {};
  int startedBy[kMaxBuffers] = {};  // the StartSound call that last used the buffer; 0 never
};

HandleTable<Sound> gSounds(1 << 12);
bool gAudioOpen = false;
int gStartCount = 0;
std::vector<bool> gChannelTaken;

int TakeChannel() {
  for (size_t i = 0; i < gChannelTaken.size(); i++)
    if (!gChannelTaken[i]) {
      gChannelTaken[i] = true;
      return static_cast<int>(i);
    }
  const int count = static_cast<int>(gChannelTaken.size());
  if (Mix_AllocateChannels(count + 16) < count + 1) return -1;
  gChannelTaken.resize(static_cast<size_t>(count) + 16, false);
  gChannelTaken[static_cast<size_t>(count)] = true;
  return count;
}

void GiveBackChannels(Sound& sound) {
  for (int b = 0; b < sound.buffers; b++) {
    const int ch = sound.channel[b];
    if (ch < 0) continue;
    Mix_HaltChannel(ch);
    gChannelTaken[static_cast<size_t>(ch)] = false;
  }
}

void FreeSound(Sound& sound) {
  if (sound.chunk) {
    GiveBackChannels(sound);
    Mix_FreeChunk(sound.chunk);
  }
}

// Silent loading still tells a sound file from a foreign one.
bool LooksLikeSoundFile(std::FILE* file) {
  unsigned char head[12] = {};
  const size_t got = std::fread(head, 1, sizeof head, file);
  if (got >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) return true;
  if (got >= 3 && std::memcmp(head, "ID3", 3) == 0) return true;
  return got >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;  // an MPEG audio frame
}

// While SDL probes its ALSA back end on a machine without any sound card, alsa-lib prints
// eight lines of its own on how it failed to find one; the kit's one line says the same. So
// for the probe alone, and only when alsa-lib itself counts no card, its lines are dropped:
// with a card they would be real errors, and they stay. libasound is reached at run time as
// SDL reaches it, so the build needs nothing more; it stays loaded, since alsa-lib keeps its
// configuration in globals for as long as the process runs.
class QuietAlsaWithoutCard {
 public:
  QuietAlsaWithoutCard() {
    const char* drivers = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    if (drivers && !SDL_strcasestr(drivers, "alsa")) return;  // SDL will not try ALSA
    static void* library = SDL_LoadObject("libasound.so.2");
    if (!library) return;
    using CardNext = int (*)(int*);
    const auto cardNext = reinterpret_cast<CardNext>(SDL_LoadFunction(library, "snd_card_next"));
    setHandler_ = reinterpret_cast<SetHandler>(SDL_LoadFunction(library, "snd_lib_error_set_handler"));
    int card = -1;
    if (!cardNext || !setHandler_ || cardNext(&card) != 0 || card >= 0) {
      setHandler_ = nullptr;
      return;
    }
    setHandler_(Ignore);
  }
  ~QuietAlsaWithoutCard() {
    if (setHandler_) setHandler_(nullptr);  // alsa-lib's own printing again
  }
  QuietAlsaWithoutCard(const QuietAlsaWithoutCard&) = delete;
  QuietAlsaWithoutCard& operator=(const QuietAlsaWithoutCard&) = delete;

 private:
  using Handler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
  using SetHandler = int (*)(Handler);
  static void Ignore(const char*, int, const char*, int, const char*, ...) {}
  SetHandler setHandler_ = nullptr;
};

}  // namespace

bool OpenMixer(int chunkSize) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, chunkSize) == 0) return true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

void StartAudio() {
  gAudioOpen = false;
  Mix_Init(MIX_INIT_MP3);
  // Closing the device waits out about two buffers, which tests, starting and ending the kit
  // hundreds of times, notice; nothing is heard headless, so small buffers cost nothing there.
  bool opened;
  {
    QuietAlsaWithoutCard quiet;
    opened = OpenMixer(gRuntime.headless ? 256 : 1024);
  }
  if (!opened) {
    std::fprintf(stderr, "velkorand: no audio device (%s); playing silent\n", SDL_GetError());
    // The hint lasts until SDL_Quit, that is until this run of the kit ends.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!OpenMixer(256)) {
      Mix_Quit();
      return;
    }
  }
  gAudioOpen = true;
  gChannelTaken.assign(static_cast<size_t>(Mix_AllocateChannels(-1)), false);
}

void EndAudio() {
  for (int h = 1; h <= gSounds.Size(); h++)
    if (Sound* s = gSounds.Get(h)) FreeSound(*s);
  gSounds.Clear();
  gChannelTaken.clear();
  gStartCount = 0;
  if (gAudioOpen) {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gAudioOpen = false;
  }
}

int LiveSounds() { return gSounds.Live(); }

// Paused channels keep their place and still count as playing, so the game's music control sees
// a paused jingle as not yet over.
void PauseAllSound() {
  if (gAudioOpen) Mix_Pause(-1);
}

void ResumeAllSound() {
  if (gAudioOpen) Mix_Resume(-1);
}

}  // namespace kit

using namespace kit;

int LoadSound(const char* path, int buffers, int) {
  const Loading loading(path);
  int handle = -1;
  Mix_Chunk* chunk = nullptr;
  bool ok = false;
  std::string why;
  if (path) {
    std::FILE* file = OpenFile(MapPath(path), "rb");
    if (!file) {
      why = LastFileError();
    } else if (gAudioOpen) {
      // WAV, and MP3 through the mixer's decoder. The file is closed here: the mixer loses its
      // own handle on a file it does not recognise.
      if (SDL_RWops* stream = SDL_RWFromFP(file, SDL_FALSE)) {
        chunk = Mix_LoadWAV_RW(stream, 0);
        SDL_RWclose(stream);
      }
      ok = chunk != nullptr;
      if (!ok) why = std::string("not a WAV or MP3 sound (") + Mix_GetError() + ")";
    } else {
      ok = LooksLikeSoundFile(file);
      if (!ok) why = "not a WAV or MP3 sound";
    }
    if (file) std::fclose(file);
  }
  if (ok) handle = gSounds.Allocate();
  if (handle > 0) {
    Sound* s = gSounds.Get(handle);
    s->chunk = chunk;
    s->buffers = std::clamp(buffers, 1, kMaxBuffers);
    for (int b = 0; b < s->buffers; b++) s->channel[b] = chunk ? TakeChannel() : -1;
  } else {
    if (ok) why = "too many sounds loaded";
    handle = -1;
    if (chunk) Mix_FreeChunk(chunk);
  }
  // One line for a sound that is left out, so that a broken install does not pass in silence.
  if (path && handle == -1) std::fprintf(stderr, "velkorand: the sound %s is left out: %s\n", path, why.c_str());
  if (gSettings.logCalls) {
    KitCall call = MakeCall(KitOp::LoadSound);
    call.handle = handle;
    call.text = path ? path : "";
    LogCall(call);
  }
  return handle;
}

// Always from the start. A free buffer if there is one, else the one started longest ago.
int StartSound(int handle, int type, int) {
  if (gSettings.logCalls) {
    KitCall call = MakeCall(KitOp::StartSound);
    call.handle = handle;
    call.type = type;
    LogCall(call);
  }
  Sound* s = gSounds.Get(handle);
  if (!s) return -1;
  int pick = -1;
  for (int b = 0; b < s->buffers && pick < 0; b++)
    if (s->channel[b] < 0 || !Mix_Playing(s->channel[b])) pick = b;
  if (pick < 0) {
    pick = 0;
    for (int b = 1; b < s->buffers; b++)
      if (s->startedBy[b] < s->startedBy[pick]) pick = b;
  }
  s->startedBy[pick] = ++gStartCount;
  if (s->chunk && s->channel[pick] >= 0) {
    Mix_HaltChannel(s->channel[pick]);
    Mix_PlayChannel(s->channel[pick], s->chunk, type == kPlayLoop ? -1 : 0);
  }
  return 0;
}

int StopSound(int handle) {
  if (gSettings.logCalls) {
    KitCall call = MakeCall(KitOp::StopSound);
    call.handle = handle;
    LogCall(call);
  }
  Sound* s = gSounds.Get(handle);
  if (!s) return -1;
  for (int b = 0; b < s->buffers; b++)
    if (s->channel[b] >= 0) Mix_HaltChannel(s->channel[b]);
  return 0;
}

int IsSoundPlaying(int handle) {
  Sound* s = gSounds.Get(handle);
  if (!s) return -1;
  for (int b = 0; b < s->buffers; b++)
    if (s->channel[b] >= 0 && Mix_Playing(s->channel[b])) return 1;
  return 0;
}

int ReleaseSound(int handle) {
  if (handle == -1 || handle == 0) return 0;
  if (gSettings.logCalls) {
    KitCall call = MakeCall(KitOp::ReleaseSound);
    call.handle = handle;
    LogCall(call);
  }
  Sound* s = gSounds.Get(handle);
  if (!s) return -1;
  FreeSound(*s);
  gSounds.Release(handle);
  return 0;
}

std::vector<KitSoundBuffer> KitTestSoundBuffers(int handle) {
  std::vector<KitSoundBuffer> out;
  if (Sound* s = gSounds.Get(handle))
    for (int b = 0; b < s->buffers; b++) out.push_back({s->channel[b], s->startedBy[b]});
  return out;
}
