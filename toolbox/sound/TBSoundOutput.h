#pragma once
// The toolkit's own sound output: one platform audio device, opened with
// the first sound device that needs it and closed with the last (the
// program's sound manager keeps its own; both mix on one output). Every
// call is made with the output's lock held, which the devices also hold
// while they change their voices.

#include <cstdint>
#include <memory>

#include "platform/Audio.h"
#include "platform/Sync.h"

struct TBSoundOutput {
  // The shared device, opened on the first call; null when it cannot be
  // opened. Each successful call needs its Release.
  static plat::AudioDevice* Acquire();
  static void Release();
  static plat::AudioDevice* Device();  // null while none is open
  static plat::CriticalSection& Lock();
};

// How the output is opened and what time it is; tests put a recording
// device and a clock of their own here.
extern std::unique_ptr<plat::AudioDevice> (*TBSoundOpenDevice)();
extern uint32_t (*TBSoundClock)();  // milliseconds
