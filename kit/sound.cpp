// Sound.
#include "internal.h"

namespace kit {
void StartAudio() {}
void EndAudio() {}
int LiveSounds() { return 0; }
}  // namespace kit

using namespace kit;

int LoadSound(const char* path, int, int) {
  KitCall call = MakeCall(KitOp::LoadSound);
  call.handle = -1;
  call.text = path ? path : "";
  LogCall(call);
  return -1;
}

int StartSound(int handle, int type, int) {
  KitCall call = MakeCall(KitOp::StartSound);
  call.handle = handle;
  call.type = type;
  LogCall(call);
  return 0;
}

int StopSound(int handle) {
  KitCall call = MakeCall(KitOp::StopSound);
  call.handle = handle;
  LogCall(call);
  return 0;
}

int IsSoundPlaying(int) { return -1; }
int ReleaseSound(int) { return 0; }
