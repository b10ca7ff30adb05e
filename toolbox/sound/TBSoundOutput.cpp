#include "toolbox/sound/TBSoundOutput.h"

#include "platform/Clock.h"

std::unique_ptr<plat::AudioDevice> (*TBSoundOpenDevice)() = plat::openAudioDevice;
uint32_t (*TBSoundClock)() = plat::tickMs;

namespace {

struct Output {
  plat::CriticalSection lock;
  std::unique_ptr<plat::AudioDevice> device;
  int users = 0;
};

Output& output() {
  static Output shared;
  return shared;
}

}  // namespace

plat::AudioDevice* TBSoundOutput::Acquire() {
  Output& shared = output();
  plat::CriticalSectionLock hold(shared.lock);
  if (!shared.device) {
    shared.device = TBSoundOpenDevice();
    if (!shared.device) return nullptr;
  }
  ++shared.users;
  return shared.device.get();
}

void TBSoundOutput::Release() {
  Output& shared = output();
  plat::CriticalSectionLock hold(shared.lock);
  if (shared.users > 0 && --shared.users == 0) shared.device.reset();
}

plat::AudioDevice* TBSoundOutput::Device() { return output().device.get(); }

plat::CriticalSection& TBSoundOutput::Lock() { return output().lock; }
