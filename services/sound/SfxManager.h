#pragma once
// The sound manager: the device, the sound groups, the live voices and a
// worker thread that keeps the voices' buffers filled. The per-voice
// operations act on the current voice, chosen with select(handle); callers
// that select and then act hold lock() around both (the sfx functions do).
// Two threads use it: the simulation's main thread and the worker; every
// operation that touches the voices takes the lock.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/code/ThreadBase.h"
#include "platform/Sync.h"
#include "services/sound/SfxVoice.h"

namespace Sfx {

using DeviceOpener = std::function<std::unique_ptr<plat::AudioDevice>()>;

class Manager {
 public:
  Manager();
  ~Manager();
  Manager(const Manager&) = delete;
  Manager& operator=(const Manager&) = delete;

  // Device bring-up and the worker thread; false (and silence) without a device.
  bool init();
  // As init, on a device of the caller's; without the worker the caller
  // runs restorePrimary and workerPass itself (tests).
  bool attachDevice(std::unique_ptr<plat::AudioDevice> device, bool startWorker);
  // Stops every voice, ends the worker, frees the voices and the device.
  void shutdown();
  void setDeviceOpener(DeviceOpener opener);  // empty: OpenAL's default device
  void setSoundSource(SoundBytesSource source);

  void restorePrimary();  // the worker's first step: output format, reverb, listener
  void workerPass();  // the worker's step every 500 ms: delete finished voices, refresh the rest
  bool setPrimaryFormat(uint32_t rate, uint16_t bits, bool stereo);
  void getPrimaryFormat(uint32_t* rate, uint16_t* bits, bool* stereo);
  uint32_t getCapability(int n);
  bool hasDevice();  // the output is up: play requests can succeed
  bool reverbAvailable();

  void addGroup(const Group& group);
  void addSound(const SoundRecord& record);
  const Group* findGroup(uint32_t id);
  const SoundRecord* findSound(uint32_t id);
  const SoundRecord* findSoundByName(const std::string& name);  // without regard to case

  uint32_t select(uint32_t handle);
  Voice* acquireVoice(const std::string& name, float priority, const Group* group,
                      const TMat3F& transform);
  uint32_t play(const std::string& name, float priority, const Group* group,
                const TMat3F& transform, const Point3F& velocity);
  uint32_t prepareAtListener(const std::string& name, float priority, const Group* group);
  // Variants nothing in the game calls: at the identity transform; by the
  // name or id of a registered sound (an unregistered name has no group and
  // plays nothing); at the listener's position plus an offset.
  uint32_t play2D(const std::string& name, float priority, const Group* group);
  uint32_t playNamed(const std::string& name);
  uint32_t playSound(uint32_t soundId);
  uint32_t playSound2D(uint32_t soundId);
  uint32_t playRelative(const std::string& name, float priority, const Group* group,
                        const Point3F& offset);

  // On the current voice; nothing (false, 0; true for isFinished) without one.
  bool restart();
  void stop();
  void pause();
  void release();
  void setTransform(const TMat3F& transform, const Point3F& velocity);
  void setVolume(float attenuation);
  void setPan(float pan);
  void setFrequency(uint32_t hz);
  uint32_t getWaveRate();  // the current voice's wave's own rate; 0 without one
  void attachEntity(SoundEntity* entity);
  void setFlags(uint32_t bits);
  void clearFlags(uint32_t bits);
  uint32_t getFlags();
  bool isPlaying();
  bool isLooping();
  bool isFinished();

  void setMuted(bool muted);
  bool isMuted();
  void stopAll();
  void setListener(const TMat3F& transform, const Point3F& velocity);
  void setMasterAttenuation(float value);
  float masterAttenuation();
  void setMaxVoices(int n);
  int maxVoices();
  void update();  // once per simulation frame
  // The entity is going away: its voices are detached and freed.
  void forgetEntity(SoundEntity* entity);

  struct Status {
    uint32_t hardwarePlaying = 0;
    uint32_t softwarePlaying = 0;
    uint32_t live = 0;
    uint32_t wakeIntervalMs = 0;
    std::string text;  // "<count>: " then per voice its letters and a space
  };
  Status getStatus();

  plat::CriticalSection& lock() { return lock_; }
  bool isWorkerRunning() const { return worker_.isRunning(); }
  size_t voiceCount();
  // The voice with that handle, for inspection under lock(); null if none.
  const Voice* findVoice(uint32_t handle);

 private:
  // The worker thread. It is a member rather than a base: the manager's own
  // stop (of the current voice) would otherwise take the place of the
  // thread's stop.
  class Worker final : public ThreadBase {
   public:
    explicit Worker(Manager& manager) : manager_(manager) { priority_ = 2; }
    ~Worker() override { stop(); }
    int run() override;

   private:
    Manager& manager_;
  };

  int run(plat::Event& stopEvent);
  bool applyPrimaryFormat();
  void deleteFinished();
  void refreshAll();
  void releaseDevice();
  void detachEntity(Voice& voice);
  void followEntity(Voice& voice);  // takes the place and motion of the entity it follows

  plat::CriticalSection lock_;
  DeviceOpener opener_;
  std::unique_ptr<plat::AudioDevice> device_;
  VoiceContext context_;
  bool primaryReady_ = false;
  bool reverbAvailable_ = false;
  uint32_t primaryRate_ = 11025;
  uint16_t primaryBits_ = 8;
  bool primaryStereo_ = true;
  float masterAttenuation_ = 0;
  int voiceLimit_ = 16;
  bool muted_ = false;
  Voice* current_ = nullptr;
  std::vector<std::unique_ptr<Group>> groups_;
  std::vector<std::unique_ptr<SoundRecord>> sounds_;
  std::vector<std::unique_ptr<Voice>> voices_;
  Worker worker_{*this};
};

}  // namespace Sfx
