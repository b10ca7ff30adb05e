#pragma once
// One playing sound: a device buffer filled from a wave in memory, placed in
// 3-D by the device or by the program (attenuation and pan from the distance
// and direction to the listener). Voices belong to the sound manager, which
// calls them only under its lock.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "Core/code/Matrix.h"
#include "platform/Audio.h"
#include "services/sound/SfxGroup.h"
#include "services/sound/SfxWave.h"

namespace Sfx {

class SoundEntity;

// Capability bits of the device.
namespace Capability {
inline constexpr uint32_t NotEmulated = 0x1;
inline constexpr uint32_t Certified = 0x2;
inline constexpr uint32_t Probed = 0x4;
inline constexpr uint32_t Hardware3D = 0x8;  // 3-D buffers and a listener
}  // namespace Capability

struct Listener {
  TMat3F transform;
  Point3F velocity{0, 0, 0};
  Point3F right{1, 0, 0};  // row 0 of the transform, saved at every commit
  bool changed = false;
};

// What the voices share with their manager.
struct VoiceContext {
  plat::AudioDevice* device = nullptr;
  uint32_t capabilities = 0;
  Listener listener;
  SoundBytesSource source;
  uint32_t hardwarePlaying = 0;
  uint32_t softwarePlaying = 0;
  uint32_t live = 0;
};

class Voice {
 public:
  explicit Voice(VoiceContext& context);
  ~Voice();
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

  // Loads the wave and makes the buffer (sharing `share`'s sample bytes
  // when given); false when the wave cannot be had or no buffer made.
  bool init(const std::string& name, float priority, const Group& group, Voice* share);
  void setTransform(const TMat3F& transform, const Point3F& velocity);
  bool start();
  void stop();   // stops; finished unless kept
  void pause();  // a looping voice pauses (and stays), a one-shot stops
  void markStopped();
  void refresh();  // fill, and notice a voice that stopped playing
  void update();   // 3-D placement and levels to the buffer

  void renew();  // a finished voice taken again: a new handle
  void setVolume(float attenuation);
  void setPan(float pan);
  void setFrequency(uint32_t hz);
  void setFlags(uint32_t bits) { flags_ |= bits; }
  void clearFlags(uint32_t bits) { flags_ &= ~bits; }

  uint32_t handle() const { return handle_; }
  uint32_t flags() const { return flags_; }
  bool has(uint32_t bits) const { return (flags_ & bits) != 0; }
  const std::string& name() const { return name_; }
  const Group& group() const { return group_; }
  float priority() const { return priority_; }
  float attenuation() const { return attenuation_; }
  float pan() const { return pan_; }
  uint32_t frequency() const { return frequency_; }
  uint32_t waveRate() const { return wave_.format.rate; }
  uint32_t startTime() const { return startTime_; }
  uint32_t bufferSize() const { return bufferSize_; }
  uint32_t readOffset() const { return readOffset_; }
  uint32_t writeCursor() const { return writeCursor_; }
  const TMat3F& transform() const { return transform_; }
  SoundEntity* entity() const { return entity_; }
  void setEntity(SoundEntity* entity) { entity_ = entity; }
  plat::AudioBuffer* buffer() const { return buffer_.get(); }

 private:
  bool loadWave();
  bool createBuffer(Voice* share);
  uint32_t writableBytes();
  void fill(uint32_t count);
  void releaseBuffer();
  float distanceToListener() const;
  float distanceFactor(float d, bool programPath) const;

  VoiceContext& context_;
  std::unique_ptr<plat::AudioBuffer> buffer_;
  uint32_t handle_ = 0;
  Group group_;
  float priority_ = 0;  // 0: ranked by loudness
  std::string name_;
  uint32_t flags_ = 0;
  TMat3F transform_;
  Point3F velocity_{0, 0, 0};
  uint32_t startTime_ = 0;
  uint32_t bufferSize_ = 0;
  uint32_t readOffset_ = 0;
  uint32_t writeCursor_ = 0;
  std::atomic<uint32_t> fillBusy_{0};
  SoundBytes bytes_;  // keeps the wave's bytes alive
  Wave wave_;
  float pan_ = 0;           // -1 left to 1 right
  float attenuation_ = 0;   // 0 loud to 1 silent
  float level_ = 0;         // the attenuation asked for, before distance and cone
  uint32_t frequency_ = 0;  // Hz
  SoundEntity* entity_ = nullptr;
};

// The attenuation every play and restart starts from (0 for every level).
float getVolumeAdjustment(int level = 0);
// A new voice handle: never 0, not reused until the count wraps.
uint32_t nextVoiceHandle();

}  // namespace Sfx
