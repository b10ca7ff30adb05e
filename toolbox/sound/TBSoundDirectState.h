#pragma once
// What the DirectSound-style devices share: the output's voices, the cache
// of static buffers, the refill timer and the decompression buffer. The
// devices' code lives in TBSoundDeviceDirect.cpp (sounds) and
// TBSoundDirectStream.cpp (streams and the timer).

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Audio.h"
#include "platform/Thread.h"
#include "toolbox/files/TBFile.h"
#include "toolbox/sound/TBImaAdpcm.h"
#include "toolbox/sound/TBSoundDevice.h"

namespace tbdirect {

constexpr int kVoices = 16;
constexpr int kCacheEntries = 500;
constexpr uint32_t kRingBytes = 88064;  // a stream's ring
constexpr uint32_t kVoiceHandle = 0x08000000;
constexpr uint32_t kDecompressStartBytes = 44032;

enum VoiceKind : uint8_t { kSound = 0, kStream = 1, kStreamFinished = 2 };

struct CacheEntry {
  std::unique_ptr<plat::AudioBuffer> buffer;  // the whole sound; null while suspended
  uint32_t id = 0;                            // 0: free
  int32_t references = 0;
  uint32_t size = 0;
};

struct Voice {
  std::unique_ptr<plat::AudioBuffer> buffer;
  std::unique_ptr<TBFile> file;  // streams only, while data remains
  int64_t toDeliver = 0;
  uint32_t writePosition = 0;
  int64_t lastPlayPosition = -1;
  uint32_t bytesPerSecond = 0;
  uint32_t streamSize = 0;  // the data size a loop starts again with
  int32_t loopOffset = 0;   // 0: no loop
  uint8_t silence = 0x80;   // the format's silent byte
  TBAdpcmState adpcm;
  bool compressed = false;
  int16_t slot = -1;  // cache entry; -1: the voice is free
  VoiceKind kind = kSound;
  std::atomic<uint8_t> busy{0};
  int32_t priority = 0;

  bool InUse() const { return slot >= 0; }
};

struct Shared {
  int instances = 0;
  int suspendedInstances = 0;
  plat::AudioDevice* output = nullptr;  // null while every device is suspended
  plat::PeriodicTimer timer;
  bool timerRunning = false;
  uint32_t timerSetUpMs = 0;  // 0 once the callback has run
  std::atomic<bool> inCallback{false};
  std::vector<uint8_t> decompress;
  CacheEntry cache[kCacheEntries];
  uint64_t cachedBytes = 0;
  Voice voices[kVoices];
};

Shared& shared();

// Starts and stops the refill timer (TBSoundDirectStream.cpp).
bool StartTimer();
void StopTimer();
// One refill of a stream voice; the output's lock is held.
void Refill(Voice& voice);

// The shared state's cache entry of an id, or -1.
int FindEntry(uint32_t id);
// The sound id a voice plays.
inline uint32_t VoiceId(const Voice& voice) {
  return voice.InUse() ? shared().cache[voice.slot].id : 0;
}

// The attenuation in decibels of an effective volume.
int32_t AttenuationDb(int32_t volume, int32_t deviceVolume);
int32_t PanFor(int32_t pan);
int32_t FrequencyFor(int32_t hertz);

class DirectDevice : public TBSoundDevice {
 public:
  DirectDevice(uint32_t first, int32_t count, bool streaming)
      : TBSoundDevice(first, count), streaming_(streaming) {}

  void Destroy() override;
  intptr_t Play(uint32_t id, int32_t priority, uint32_t flags, int32_t pan, int32_t volume,
                int32_t frequency) override;
  void Stop(uint32_t id) override;
  void Update() override;
  int32_t Preload(uint32_t id) override;
  int32_t Unload(uint32_t id) override;
  int32_t IsPlaying(uint32_t id) override;
  int32_t Enable(int32_t flag) override;
  int32_t Suspend(int32_t flag) override;
  int32_t SetVolume(uint32_t id, int32_t volume) override;
  int32_t SetPan(uint32_t id, int32_t pan) override;
  int32_t SetFrequency(uint32_t id, int32_t hertz) override;
  const char* GetName(uint32_t id) override;

 protected:
  intptr_t PlayStream(uint32_t id, int32_t priority, uint32_t flags, int32_t pan, int32_t volume,
                      int32_t frequency);
  int Ref(uint32_t id, int mode);  // +1 take, 0 look up, -1 release
  bool LoadEntry(int slot);
  void Reap();
  // The voice to play on, or -1 (the common choice rule).
  int ChooseVoice(int32_t priority, uint32_t flags);
  // Stops a voice and frees it; its cache reference goes back when asked.
  void StopVoice(int number, bool releaseReference);
  bool AnyVoicePlays(uint32_t id) const;
  // The voices an id names: a handle's one voice, a sound's voices, or for
  // the device id its sounds (and on a streaming device its streams).
  template <typename Apply>
  void ForVoices(uint32_t id, bool withStreams, Apply apply);
  bool OwnsSound(uint32_t id) const { return id != First() && Owns(id); }

  bool streaming_;
  int32_t suspended_ = 0;
  int32_t enabled_ = 1;
  int32_t volume_ = 100;
  char name_[40] = {};
};

}  // namespace tbdirect
