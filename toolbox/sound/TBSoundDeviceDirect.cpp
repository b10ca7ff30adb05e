// The DirectSound-style device: up to 16 sounds at once with their own
// volume, pan and frequency, from a cache of static buffers that each voice
// duplicates, so a cached sound starts without reading a file.

#include <algorithm>

#include "toolbox/base/TBError.h"
#include "toolbox/base/TBMemory.h"
#include "toolbox/sound/TBSoundDevices.h"
#include "toolbox/sound/TBSoundDirectState.h"
#include "toolbox/sound/TBSoundOutput.h"
#include "toolbox/sound/TBWaveBuffer.h"

namespace tbdirect {

namespace {

// Decibels of attenuation by 100 - effective volume.
constexpr uint8_t kAttenuationDb[101] = {
    0,  0,  0,  0,  0,  0,  1,  1,  1,  1,  1,  2,  2,  2,  2,  3,  3,  3,  3,  4,  4,
    5,  5,  5,  6,  6,  7,  7,  7,  8,  8,  9,  9,  10, 10, 11, 11, 12, 13, 13, 14, 14,
    15, 15, 16, 17, 17, 18, 19, 19, 20, 21, 21, 22, 23, 24, 24, 25, 26, 27, 27, 28, 29,
    30, 31, 31, 32, 33, 34, 35, 36, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48,
    49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65};
constexpr int32_t kLoudestPlayedDb = 60;
constexpr int32_t kHundredthsPerDb = -100;

}  // namespace

Shared& shared() {
  static Shared state;
  return state;
}

int32_t AttenuationDb(int32_t volume, int32_t deviceVolume) {
  const int32_t effective = volume < 0 ? deviceVolume : volume * deviceVolume / 100;
  if (effective >= 100) return kAttenuationDb[0];
  return kAttenuationDb[100 - std::max(effective, 0)];
}

int32_t PanFor(int32_t pan) {
  if (pan <= -127) return -10000;
  if (pan >= 127) return 10000;
  return pan * 2000 / 127;
}

int32_t FrequencyFor(int32_t hertz) {
  if (hertz == 0) return 0;  // the sound's own rate
  return std::clamp(hertz, 100, 100000);
}

int FindEntry(uint32_t id) {
  if (id == 0) return -1;
  for (int i = 0; i < kCacheEntries; ++i)
    if (shared().cache[i].id == id) return i;
  return -1;
}

bool DirectDevice::LoadEntry(int slot) {
  Shared& s = shared();
  CacheEntry& entry = s.cache[slot];
  if (entry.buffer) return true;
  if (!s.output) return false;
  uint8_t* image = TBSound::ReadWave(GetName(entry.id), 0);
  entry.buffer = TBMakeWaveBuffer(*s.output, image, &entry.size);
  TBFree(image);
  if (!entry.buffer) return false;
  s.cachedBytes += entry.size;
  return true;
}

int DirectDevice::Ref(uint32_t id, int mode) {
  Shared& s = shared();
  const int found = FindEntry(id);
  if (found >= 0) {
    CacheEntry& entry = s.cache[found];
    if (mode == 1) {
      if (!LoadEntry(found)) return -1;
      ++entry.references;
    }
    if (mode >= 0) return found;
    if (entry.references > 0) --entry.references;
    if (entry.references == 0) Unload(id);
    return -1;
  }
  if (mode != 1 || id == 0) return -1;
  for (int i = 0; i < kCacheEntries; ++i) {
    if (s.cache[i].id != 0) continue;
    s.cache[i].id = id;
    if (!LoadEntry(i)) {
      s.cache[i] = {};
      return -1;
    }
    s.cache[i].references = 1;
    return i;
  }
  return -1;
}

void DirectDevice::StopVoice(int number, bool releaseReference) {
  Shared& s = shared();
  plat::CriticalSectionLock hold(TBSoundOutput::Lock());
  Voice& voice = s.voices[number];
  if (!voice.InUse()) return;
  const uint32_t id = VoiceId(voice);
  voice.busy = 1;
  if (voice.buffer) voice.buffer->stop();
  voice.buffer.reset();
  voice.file.reset();
  voice.kind = kSound;
  voice.slot = -1;
  voice.busy = 0;
  if (releaseReference) Ref(id, -1);
}

void DirectDevice::Reap() {
  Shared& s = shared();
  plat::CriticalSectionLock hold(TBSoundOutput::Lock());
  for (int i = 0; i < kVoices; ++i) {
    Voice& voice = s.voices[i];
    if (!voice.InUse() || voice.busy) continue;
    const bool finished = voice.kind == kSound ? !voice.buffer || !voice.buffer->isPlaying()
                                               : voice.kind == kStreamFinished;
    if (finished) StopVoice(i, true);
  }
}

int DirectDevice::ChooseVoice(int32_t priority, uint32_t flags) {
  Shared& s = shared();
  int lowest = -1;
  for (int i = 0; i < kVoices; ++i) {
    if (!s.voices[i].InUse()) return i;
    const int32_t held = s.voices[i].priority;
    if (held <= priority && (lowest < 0 || held <= s.voices[lowest].priority)) lowest = i;
  }
  if (lowest < 0) return -1;
  const int32_t held = s.voices[lowest].priority;
  if (held < priority || !(flags & kTBPlayKeepEqualPriority)) return lowest;
  return -1;
}

bool DirectDevice::AnyVoicePlays(uint32_t id) const {
  for (const Voice& voice : shared().voices)
    if (voice.InUse() && VoiceId(voice) == id) return true;
  return false;
}

intptr_t DirectDevice::Play(uint32_t id, int32_t priority, uint32_t flags, int32_t pan,
                            int32_t volume, int32_t frequency) {
  if (streaming_) return PlayStream(id, priority, flags, pan, volume, frequency);
  Shared& s = shared();
  plat::CriticalSectionLock hold(TBSoundOutput::Lock());
  Reap();
  if (id == First() || suspended_ || !enabled_ || !s.output) return 0;
  const int32_t attenuation = AttenuationDb(volume, volume_);
  if (attenuation > kLoudestPlayedDb) return 0;
  if ((flags & kTBPlayNotWhenPlaying) && AnyVoicePlays(id)) return 0;
  const int number = ChooseVoice(priority, flags);
  if (number < 0) return 0;
  if (s.voices[number].InUse()) StopVoice(number, true);
  Voice& voice = s.voices[number];
  voice.busy = 1;
  int slot = -1;
  if (flags & kTBPlayOnlyWhenLoaded) {
    slot = FindEntry(id);
    // Loaded: counted, though a suspension may have let its buffer go.
    if (slot >= 0 && s.cache[slot].references > 0 && LoadEntry(slot))
      ++s.cache[slot].references;
    else
      slot = -1;
  } else {
    slot = Ref(id, 1);
  }
  if (slot >= 0) voice.buffer = s.output->duplicateBuffer(*s.cache[slot].buffer);
  bool started = voice.buffer != nullptr;
  if (started) {
    voice.buffer->setVolume(kHundredthsPerDb * attenuation);
    voice.buffer->setPan(PanFor(pan));
    if (const int32_t hertz = FrequencyFor(frequency)) voice.buffer->setFrequency(uint32_t(hertz));
    started = voice.buffer->play((flags & kTBPlayLoop) != 0);
  }
  if (!started) {
    voice.buffer.reset();
    voice.busy = 0;
    if (slot >= 0) Ref(id, -1);
    return 0;
  }
  voice.slot = int16_t(slot);
  voice.kind = kSound;
  voice.priority = priority;
  voice.busy = 0;
  return intptr_t(kVoiceHandle | uint32_t(number));
}

void DirectDevice::Stop(uint32_t id) {
  Shared& s = shared();
  plat::CriticalSectionLock hold(TBSoundOutput::Lock());
  Reap();
  if (id & kVoiceHandle) {
    const uint32_t number = id & ~kVoiceHandle;
    if (number < uint32_t(kVoices)) StopVoice(int(number), true);
    return;
  }
  if (id == First()) {
    for (int i = 0; i < kVoices; ++i)
      if (s.voices[i].InUse() && OwnsSound(VoiceId(s.voices[i]))) StopVoice(i, true);
    return;
  }
  // A sound id gives back one reference: a playing voice's, or else the
  // one a preload took.
  for (int i = 0; i < kVoices; ++i) {
    if (s.voices[i].InUse() && VoiceId(s.voices[i]) == id) {
      StopVoice(i, true);
      return;
    }
  }
  if (FindEntry(id) >= 0) Ref(id, -1);
}

void DirectDevice::Update() {
  Shared& s = shared();
  bool stalled = false;
  {
    plat::CriticalSectionLock hold(TBSoundOutput::Lock());
    stalled = s.timerRunning && s.timerSetUpMs != 0 && TBSoundClock() - s.timerSetUpMs > 1000;
  }
  if (stalled) {
    // The timer never called back: start it again (outside the lock, which
    // a callback in progress may be waiting for).
    StopTimer();
    StartTimer();
  }
  Reap();
}

int32_t DirectDevice::Preload(uint32_t id) {
  plat::CriticalSectionLock hold(TBSoundOutput::Lock());
  if (suspended_ || !OwnsSound(id)) return 0;
  return Ref(id, 1) >= 0;
}

int32_t DirectDevice::Unload(uint32_t id) {
  Shared& s = shared();
  plat::CriticalSectionLock hold(TBSoundOutput::Lock());
  auto clear = [&s](CacheEntry& entry) {
    s.cachedBytes -= entry.buffer ? entry.size : 0;
    entry = {};
  };
  if (id == First()) {
    if (streaming_) return 0;
    for (int i = 0; i < kVoices; ++i) StopVoice(i, false);
    for (CacheEntry& entry : s.cache) clear(entry);
    return 1;
  }
  const int slot = FindEntry(id);
  if (slot < 0) return 0;
  CacheEntry& entry = s.cache[slot];
  int32_t heldByVoices = 0;
  for (const Voice& voice : s.voices) heldByVoices += voice.slot == slot;
  if (entry.references - heldByVoices > 0 && --entry.references > 0) return 0;
  for (int i = 0; i < kVoices; ++i)
    if (s.voices[i].slot == slot) StopVoice(i, false);
  clear(entry);
  return 1;
}

int32_t DirectDevice::IsPlaying(uint32_t id) {
  Shared& s = shared();
  plat::CriticalSectionLock hold(TBSoundOutput::Lock());
  Reap();
  if (id & kVoiceHandle) {
    const uint32_t number = id & ~kVoiceHandle;
    return number < uint32_t(kVoices) && s.voices[number].InUse();
  }
  for (const Voice& voice : s.voices) {
    if (!voice.InUse()) continue;
    const uint32_t playing = VoiceId(voice);
    if (id == First() ? OwnsSound(playing) : playing == id) return 1;
  }
  return 0;
}

int32_t DirectDevice::Enable(int32_t flag) { return SwitchEnabled(enabled_, flag); }

template <typename Apply>
void DirectDevice::ForVoices(uint32_t id, bool withStreams, Apply apply) {
  Shared& s = shared();
  for (int i = 0; i < kVoices; ++i) {
    Voice& voice = s.voices[i];
    if (!voice.InUse() || !voice.buffer) continue;
    bool match = false;
    if (id & kVoiceHandle)
      match = uint32_t(i) == (id & ~kVoiceHandle);
    else if (id == First())
      match = OwnsSound(VoiceId(voice)) && (voice.kind == kSound || withStreams);
    else
      match = VoiceId(voice) == id;
    if (match) apply(voice);
  }
}

int32_t DirectDevice::SetVolume(uint32_t id, int32_t volume) {
  plat::CriticalSectionLock hold(TBSoundOutput::Lock());
  int32_t result = 0;
  int32_t soundVolume = volume;
  if (id == First()) {
    result = volume_;
    if (volume < 0) return result;  // a query
    volume_ = std::clamp(volume, 0, 100);
    soundVolume = 100;
  }
  const int32_t level = kHundredthsPerDb * AttenuationDb(soundVolume, volume_);
  ForVoices(id, streaming_, [level](Voice& voice) { voice.buffer->setVolume(level); });
  return result;
}

int32_t DirectDevice::SetPan(uint32_t id, int32_t pan) {
  plat::CriticalSectionLock hold(TBSoundOutput::Lock());
  const int32_t mapped = PanFor(pan);
  ForVoices(id, streaming_, [mapped](Voice& voice) { voice.buffer->setPan(mapped); });
  return mapped;
}

int32_t DirectDevice::SetFrequency(uint32_t id, int32_t hertz) {
  plat::CriticalSectionLock hold(TBSoundOutput::Lock());
  const int32_t clamped = FrequencyFor(hertz);
  ForVoices(id, true, [clamped](Voice& voice) {
    voice.buffer->setFrequency(clamped ? uint32_t(clamped) : voice.buffer->format().rate);
  });
  return clamped;
}

const char* DirectDevice::GetName(uint32_t id) {
  return NameOrFile(id, name_, sizeof name_,
                    streaming_ ? "DirectSound Streaming audio device" : "DirectSound audio device",
                    ".wav");
}

namespace {

// Every voice stopped and every cached buffer let go; the entries keep
// their ids and counts when `keepEntries`.
void releaseAll(bool keepEntries) {
  Shared& s = shared();
  for (Voice& voice : s.voices) {
    while (voice.busy) {}
    if (voice.buffer) voice.buffer->stop();
    voice.buffer.reset();
    voice.file.reset();
    voice.kind = kSound;
    voice.slot = -1;
  }
  for (CacheEntry& entry : s.cache) {
    entry.buffer.reset();
    if (!keepEntries) entry = {};
  }
  s.cachedBytes = 0;
}

bool openOutput() {
  Shared& s = shared();
  s.output = TBSoundOutput::Acquire();
  if (!s.output) {
    TBLastError = kTBErrorMediaOpen;
    return false;
  }
  return true;
}

// The timer is stopped first.
void closeOutput() {
  Shared& s = shared();
  {
    plat::CriticalSectionLock hold(TBSoundOutput::Lock());
    if (!s.output) return;
    s.output = nullptr;
  }
  TBSoundOutput::Release();
}

}  // namespace

int32_t DirectDevice::Suspend(int32_t flag) {
  Shared& s = shared();
  if (flag == -1 || (flag != 0) == (suspended_ != 0)) return suspended_;
  {
    plat::CriticalSectionLock hold(TBSoundOutput::Lock());
    suspended_ = flag != 0;
    s.suspendedInstances = std::clamp(s.suspendedInstances + (suspended_ ? 1 : -1), 0, s.instances);
    if (suspended_) {
      Stop(First());
      Reap();
    }
  }
  if (s.suspendedInstances == s.instances) {
    StopTimer();
    plat::CriticalSectionLock hold(TBSoundOutput::Lock());
    releaseAll(true);
    closeOutput();
  } else if (!s.output) {
    if (!openOutput()) return suspended_;
    StartTimer();
  }
  return suspended_;
}

void DirectDevice::Destroy() {
  Shared& s = shared();
  if (--s.instances == 0) {
    StopTimer();
    {
      plat::CriticalSectionLock hold(TBSoundOutput::Lock());
      releaseAll(false);
      s.suspendedInstances = 0;
      s.decompress = {};
    }
    closeOutput();
  } else if (suspended_) {
    --s.suspendedInstances;
  }
  delete this;
}

}  // namespace tbdirect

int TBCreateDirectDevice(uint32_t first, int32_t count, const char*, int streaming) {
  using namespace tbdirect;
  Shared& s = shared();
  if (s.instances == 0) {
    // The library name chose a DirectSound implementation; here the output
    // is always the platform's.
    if (!openOutput()) return 0;
    s.decompress.assign(kDecompressStartBytes, 0);
    StartTimer();
  }
  ++s.instances;
  new DirectDevice(first, count, streaming != 0);
  return 1;
}

int TBCreateDirectStreamDevice(uint32_t first, int32_t count) {
  return TBCreateDirectDevice(first, count, nullptr, 1);
}
