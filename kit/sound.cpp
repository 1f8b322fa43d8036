// Sound on SDL2_mixer. Every play buffer of a sound owns one mixer channel, so overlapping plays
// of one sound never steal another sound's channel. Without an audio device the mixer runs on
// SDL's silent driver instead, so that sounds load, play and end exactly as they would aloud;
// only if even that fails does the kit run mute, where loads still succeed and nothing plays.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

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

// Silent loading still tells a sound file from a missing or foreign one.
bool LooksLikeSoundFile(const std::string& path) {
  unsigned char head[12] = {};
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  const size_t got = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  if (got >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) return true;
  if (got >= 3 && std::memcmp(head, "ID3", 3) == 0) return true;
  return got >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;  // an MPEG audio frame
}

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
  if (!OpenMixer(gRuntime.headless ? 256 : 1024)) {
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
  NoteInputArrivals();  // loads take a while: what comes meanwhile is dated by them
  int handle = -1;
  const std::string mapped = MapPath(path);
  Mix_Chunk* chunk = nullptr;
  bool ok = false;
  if (path) {
    if (gAudioOpen) {
      // WAV, and MP3 through the mixer's decoder. The file is opened and closed here: the mixer
      // loses its own handle on a file it does not recognise.
      if (SDL_RWops* file = SDL_RWFromFile(mapped.c_str(), "rb")) {
        chunk = Mix_LoadWAV_RW(file, 0);
        SDL_RWclose(file);
      }
      ok = chunk != nullptr;
    } else {
      ok = LooksLikeSoundFile(mapped);
    }
  }
  if (ok) handle = gSounds.Allocate();
  if (handle > 0) {
    Sound* s = gSounds.Get(handle);
    s->chunk = chunk;
    s->buffers = std::clamp(buffers, 1, kMaxBuffers);
    for (int b = 0; b < s->buffers; b++) s->channel[b] = chunk ? TakeChannel() : -1;
  } else {
    handle = -1;
    if (chunk) Mix_FreeChunk(chunk);
  }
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
