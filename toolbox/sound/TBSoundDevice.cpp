#include "toolbox/sound/TBSoundDevice.h"

#include <cstdio>

#include "toolbox/base/TBError.h"
#include "toolbox/sound/TBSoundDevices.h"

TBSoundDevice* TBSoundDevice::head_ = nullptr;
TBSoundDeviceCreators TBSoundCreators = {.cd = TBCreateCDDevice,
                                         .midi = TBCreateMidiDevice,
                                         .wave = TBCreateWaveDevice,
                                         .direct = TBCreateDirectDevice,
                                         .directStream = TBCreateDirectStreamDevice};

TBSoundDevice::TBSoundDevice(uint32_t first, int32_t count)
    : next_(head_), first_(first), count_(count) {
  head_ = this;
}

TBSoundDevice::~TBSoundDevice() {
  for (TBSoundDevice** link = &head_; *link; link = &(*link)->next_) {
    if (*link == this) {
      *link = next_;
      break;
    }
  }
}

void TBSoundDevice::Destroy() {}
intptr_t TBSoundDevice::Play(uint32_t, int32_t, uint32_t, int32_t, int32_t, int32_t) { return 0; }
void TBSoundDevice::Stop(uint32_t) {}
void TBSoundDevice::Update() {}
int32_t TBSoundDevice::Preload(uint32_t) { return 0; }
int32_t TBSoundDevice::Unload(uint32_t) { return 0; }
int32_t TBSoundDevice::IsPlaying(uint32_t) { return 0; }
int32_t TBSoundDevice::Enable(int32_t) { return 0; }
int32_t TBSoundDevice::Suspend(int32_t) { return 0; }
int32_t TBSoundDevice::SetVolume(uint32_t, int32_t) { return 0; }
int32_t TBSoundDevice::SetPan(uint32_t, int32_t) { return 0; }
int32_t TBSoundDevice::SetFrequency(uint32_t, int32_t) { return 0; }
int32_t TBSoundDevice::Reserved12() { return 0; }
void TBSoundDevice::Reserved13(uint32_t, int32_t) {}
const char* TBSoundDevice::GetName(uint32_t) { return nullptr; }

int32_t TBSoundDevice::SwitchEnabled(int32_t& enabled, int32_t flag) {
  const int32_t previous = enabled;
  if (flag == 0) Stop(First());
  if (flag >= 0) enabled = flag;
  return previous;
}

bool TBSoundDevice::SwitchSuspended(int32_t& suspended, int32_t flag) {
  if (flag == -1 || (flag != 0) == (suspended != 0)) return false;
  suspended = flag != 0;
  return true;
}

const char* TBSoundDevice::NameOrFile(uint32_t id, char* name, size_t size, const char* device,
                                      const char* extension) {
  if (id == First())
    std::snprintf(name, size, "%s", device);
  else
    std::snprintf(name, size, "sx_%04u%s", unsigned(id), extension);
  return name;
}

TBSoundDevice* TBSoundDevice::FindDevice(uint32_t id) {
  for (TBSoundDevice* device = head_; device; device = device->next_)
    if (device->Owns(id)) return device;
  TBLastError = kTBErrorNoSoundDevice;
  return nullptr;
}

bool TBSoundDevice::RangeIsFree(uint32_t first, int32_t count) {
  const int64_t last = int64_t(first) + count;
  for (TBSoundDevice* device = head_; device; device = device->next_) {
    // Any overlap, including a new range that encloses an old one whole.
    const int64_t otherLast = int64_t(device->first_) + device->count_;
    if (int64_t(first) <= otherLast && int64_t(device->first_) <= last) {
      TBLastError = kTBErrorSoundRangeOverlap;
      return false;
    }
  }
  return true;
}

void TBSoundDevice::DestroyAll() {
  while (head_) {
    TBSoundDevice* device = head_;
    device->Destroy();
    if (head_ == device) head_ = device->next_;  // a device whose Destroy did not unlink it
  }
}

namespace {

int noDevice() {
  TBLastError = kTBErrorNoSoundDevice;
  return 0;
}

int create(TBSoundDeviceCreator creator, uint32_t first, int32_t count) {
  if (!TBSoundDevice::RangeIsFree(first, count)) return 0;
  return creator ? creator(first, count) : noDevice();
}

}  // namespace

int TBSoundDeviceCD::Create(uint32_t first, int32_t count) {
  return create(TBSoundCreators.cd, first, count);
}
int TBSoundDeviceMIDI::Create(uint32_t first, int32_t count) {
  return create(TBSoundCreators.midi, first, count);
}
int TBSoundDeviceWave::Create(uint32_t first, int32_t count) {
  return create(TBSoundCreators.wave, first, count);
}
int TBSoundDeviceDirect::Create(uint32_t first, int32_t count, const char* library, int streaming) {
  if (!TBSoundDevice::RangeIsFree(first, count)) return 0;
  return TBSoundCreators.direct ? TBSoundCreators.direct(first, count, library, streaming)
                                : noDevice();
}
int TBSoundDeviceDirectStream::Create(uint32_t first, int32_t count) {
  return create(TBSoundCreators.directStream, first, count);
}

intptr_t TBSound::Play(uint32_t id, int32_t priority, uint32_t flags, int32_t pan, int32_t volume,
                       int32_t frequency) {
  TBSoundDevice* device = TBSoundDevice::FindDevice(id);
  return device ? device->Play(id, priority, flags, pan, volume, frequency) : 0;
}

void TBSound::Stop(int64_t id) {
  if (id == -1) {
    for (TBSoundDevice* device = TBSoundDevice::Head(); device; device = device->Next())
      device->Stop(device->First());
    return;
  }
  if (TBSoundDevice* device = TBSoundDevice::FindDevice(uint32_t(id))) device->Stop(uint32_t(id));
}

int32_t TBSound::Suspend(int64_t id, int32_t flag) {
  if (id == -1) {
    for (TBSoundDevice* device = TBSoundDevice::Head(); device; device = device->Next())
      device->Suspend(flag);
    return 0;
  }
  TBSoundDevice* device = TBSoundDevice::FindDevice(uint32_t(id));
  return device ? device->Suspend(flag) : 0;
}

const char* TBSound::GetName(uint32_t id) {
  TBSoundDevice* device = TBSoundDevice::FindDevice(id);
  return device ? device->GetName(id) : nullptr;
}

void TBSound::Reserved13(uint32_t id, int32_t value) {
  if (TBSoundDevice* device = TBSoundDevice::FindDevice(id)) device->Reserved13(id, value);
}
