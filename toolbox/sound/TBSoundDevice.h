#pragma once
// Sound devices: each owns the sound ids first .. first + count; the id
// first stands for the device itself (stop all, its name), first + 1 ..
// first + count are its sounds. The devices sit in one list, newest first,
// and TBSound dispatches by id.
//
// Ids of the shell: MIDI 1000-1999, CD audio 2000-2199, effects 3000-3999,
// streams 4000-4999. Play flags of every device below.

#include <cstddef>
#include <cstdint>

enum TBPlayFlags : uint32_t {
  kTBPlayKeepEqualPriority = 1,  // do not displace a playing sound of equal priority
  kTBPlayLoop = 2,
  kTBPlayNotWhenPlaying = 4,
  kTBPlayOnlyWhenLoaded = 8,
};

class TBSoundDevice {
 public:
  // Links the device at the head of the list. Creators check the range
  // with RangeIsFree first.
  TBSoundDevice(uint32_t first, int32_t count);
  virtual ~TBSoundDevice();  // unlinks it
  TBSoundDevice(const TBSoundDevice&) = delete;
  TBSoundDevice& operator=(const TBSoundDevice&) = delete;

  // Every operation of the base does nothing and returns 0.
  virtual void Destroy();  // closes, unlinks and deletes the device
  virtual intptr_t Play(uint32_t id, int32_t priority, uint32_t flags, int32_t pan, int32_t volume,
                        int32_t frequency);
  virtual void Stop(uint32_t id);
  virtual void Update();
  virtual int32_t Preload(uint32_t id);
  virtual int32_t Unload(uint32_t id);
  virtual int32_t IsPlaying(uint32_t id);
  virtual int32_t Enable(int32_t flag);   // 0 off, 1 on, negative queries; the previous state
  virtual int32_t Suspend(int32_t flag);  // nonzero suspends, 0 resumes, -1 queries
  virtual int32_t SetVolume(uint32_t id, int32_t volume);
  virtual int32_t SetPan(uint32_t id, int32_t pan);
  virtual int32_t SetFrequency(uint32_t id, int32_t hertz);
  virtual int32_t Reserved12();
  virtual void Reserved13(uint32_t id, int32_t value);
  virtual const char* GetName(uint32_t id);

  uint32_t First() const { return first_; }
  int32_t Count() const { return count_; }
  bool Owns(uint32_t id) const { return id >= first_ && int64_t(id) <= int64_t(first_) + count_; }

  // The newest device owning the id; error 15 and null when none.
  static TBSoundDevice* FindDevice(uint32_t id);
  static void DestroyAll();
  static TBSoundDevice* Head() { return head_; }
  TBSoundDevice* Next() const { return next_; }
  // Whether first .. first + count overlaps no device; else error 13.
  static bool RangeIsFree(uint32_t first, int32_t count);

 protected:
  // Enable on a device's switch: 0 stops its sounds first, a negative flag
  // only asks. The state before.
  int32_t SwitchEnabled(int32_t& enabled, int32_t flag);
  // Suspend's switch: true when the flag (not -1) turned it; the caller
  // then stops or restarts what it plays.
  static bool SwitchSuspended(int32_t& suspended, int32_t flag);
  // Whether a device of one sound at a time keeps the sound it plays at
  // priority `held` (0 when none) against a new one at `priority`.
  static bool KeepsHeldSound(int32_t held, int32_t priority, uint32_t flags) {
    return priority < held || (priority == held && held != 0 && (flags & kTBPlayKeepEqualPriority));
  }
  // GetName of a device whose sounds are files: `device` for the device's
  // own id, else "sx_NNNN" with the extension, written into `name`.
  const char* NameOrFile(uint32_t id, char* name, size_t size, const char* device,
                         const char* extension);

 private:
  TBSoundDevice* next_ = nullptr;
  uint32_t first_;
  int32_t count_;
  static TBSoundDevice* head_;
};

// Makes a device for an id range: 1, or 0 with the last error set.
using TBSoundDeviceCreator = int (*)(uint32_t first, int32_t count);

// The device creators (TBSoundDevices.h); one left empty fails with error
// 15 and makes no device, so every play of its ids fails quietly.
struct TBSoundDeviceCreators {
  TBSoundDeviceCreator cd = nullptr;
  TBSoundDeviceCreator midi = nullptr;
  TBSoundDeviceCreator wave = nullptr;
  int (*direct)(uint32_t first, int32_t count, const char* library, int streaming) = nullptr;
  TBSoundDeviceCreator directStream = nullptr;
};
extern TBSoundDeviceCreators TBSoundCreators;

struct TBSoundDeviceCD {
  static int Create(uint32_t first, int32_t count);
};
struct TBSoundDeviceMIDI {
  static int Create(uint32_t first, int32_t count);
};
struct TBSoundDeviceWave {
  static int Create(uint32_t first, int32_t count);
};
struct TBSoundDeviceDirect {
  static int Create(uint32_t first, int32_t count, const char* library, int streaming);
  // The refill timer's callback, every 50 ms on the timer's thread.
  static void TimerCallback();
};
struct TBSoundDeviceDirectStream {
  static int Create(uint32_t first, int32_t count);
};

// Dispatch by sound id to the owning device; 0 and error 15 when none owns it.
struct TBSound {
  static intptr_t Play(uint32_t id, int32_t priority = 0, uint32_t flags = 0, int32_t pan = 0,
                       int32_t volume = -1, int32_t frequency = 0);
  static void Stop(int64_t id);                      // -1: every device
  static int32_t Suspend(int64_t id, int32_t flag);  // -1: every device, returns 0
  static const char* GetName(uint32_t id);
  static void Reserved13(uint32_t id, int32_t value);

  // A new wave image (TBWave.h), freed with TBFree, or null when the file
  // cannot be opened or is no playable wave. headerOnly reads the 44-byte
  // header alone; a "TBW1" file is otherwise decoded to PCM.
  static uint8_t* ReadWave(const char* name, int headerOnly);
  // The PCM image of a "TBW1" image as ReadWave reads it; frees the input.
  static uint8_t* Decompress(uint8_t* image);
};
