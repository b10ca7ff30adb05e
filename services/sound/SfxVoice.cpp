/*
 * Takes one voice from wave bytes to sound: init loads or shares the wave and makes the buffer,
 * start fills and plays it, and refresh tops up a streaming ring and notices when playback has
 * ended. Setters such as setTransform and setVolume only record values and raise Moved or
 * VolumeChanged; update later turns them, with distance, direction and cone, into levels for the
 * buffer. The playing counters in the shared VoiceContext follow the Playing and InHardware flags.
 */
#include "services/sound/SfxVoice.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Clock.h"

namespace Sfx {

namespace {

constexpr float kNearZero = 1e-6f;

std::atomic<uint32_t> handleCounter{0};

int32_t hundredthsOf(float value, float scale) {
  return static_cast<int32_t>(std::trunc(value * scale));
}

plat::AudioVector audioVector(const Point3F& p) { return {p.x, p.y, p.z}; }

}  // namespace

float getVolumeAdjustment(int) { return 0.0f; }

// After 0xFFFFFFFF the count wraps to 0; the loop skips it, so the next handle is 1.
uint32_t nextVoiceHandle() {
  uint32_t handle = ++handleCounter;
  while (handle == 0) handle = ++handleCounter;
  return handle;
}

Voice::Voice(VoiceContext& context) : context_(context) {
  transform_.identity();
  handle_ = nextVoiceHandle();
  ++context_.live;
  startTime_ = plat::tickMs();
}

Voice::~Voice() {
  releaseBuffer();
  --context_.live;
}

// Must run while flags_ still describes the old buffer, since its bits choose the counter to
// lower; init calls it before overwriting them.
void Voice::releaseBuffer() {
  if (buffer_ && has(VoiceFlag::Playing)) {
    uint32_t& counter =
        has(VoiceFlag::InHardware) ? context_.hardwarePlaying : context_.softwarePlaying;
    if (counter > 0) --counter;
  }
  buffer_.reset();
}

void Voice::renew() {
  handle_ = nextVoiceHandle();
  // A voice taken again starts as its group says, whatever its last user set.
  level_ = getVolumeAdjustment();
  flags_ = (flags_ & ~VoiceFlag::Looping) | (group_.flags & VoiceFlag::Looping);
}

bool Voice::init(const std::string& name, float priority, const Group& group, Voice* share) {
  releaseBuffer();
  group_ = group;
  name_ = name;
  priority_ = priority;
  flags_ = (group.flags & ~0xFF00u) | VoiceFlag::Paused;
  uint32_t needed = Capability::Hardware3D | Capability::Probed;
  if (has(VoiceFlag::Device3D) && (context_.capabilities & needed) != needed)
    flags_ = (flags_ & ~VoiceFlag::Device3D) | VoiceFlag::Program3D;
  velocity_ = {0, 0, 0};
  transform_.identity();

  if (share && share->buffer_) {
    bytes_ = share->bytes_;  // the same file: its bytes are had already
    wave_ = share->wave_;
  } else if (!loadWave()) {
    return false;
  }
  frequency_ = wave_.format.rate;
  uint32_t dataSize = wave_.sampleBytes;
  bufferSize_ = dataSize;
  if (has(VoiceFlag::Streaming)) {
    uint32_t block = wave_.format.blockAlign;
    // Whole blocks only, in 64 bits so the product cannot overflow. At 44100 bytes per second the
    // ring is 88200 bytes, and a wave under 44100 bytes, less than one second, is not streamed.
    uint64_t twoSeconds =
        static_cast<uint64_t>(wave_.format.bytesPerSecond) * 2000 / 1000 / block * block;
    if (2ull * dataSize < twoSeconds)
      flags_ &= ~VoiceFlag::Streaming;
    else
      bufferSize_ = static_cast<uint32_t>(twoSeconds);
  }
  return createBuffer(share);
}

bool Voice::loadWave() {
  if (!context_.source) return false;
  bytes_ = context_.source(name_);
  if (!bytes_.data || parseWave(bytes_.data, bytes_.size, wave_) != WaveStatus::Ok) {
    bytes_ = SoundBytes{};
    return false;
  }
  return true;
}

// A duplicate comes with its samples; if none can be made, a new buffer is created and marked
// NeedsFill. The placement flags then follow what the buffer reports, not what was asked for.
bool Voice::createBuffer(Voice* share) {
  if (!context_.device) return false;
  bool streaming = has(VoiceFlag::Streaming);
  uint32_t needed = Capability::Hardware3D | Capability::Probed;
  plat::AudioBufferDesc desc;
  desc.format = {wave_.format.rate, wave_.format.bits, wave_.format.channels};
  desc.size = bufferSize_;
  desc.streaming = streaming;
  desc.device3D =
      has(VoiceFlag::Device3D) && (context_.capabilities & needed) == needed && !streaming;
  // Only static buffers are shared: two voices cannot refill one ring.
  if (share && share->buffer_ && !streaming && !share->has(VoiceFlag::Streaming) &&
      share->bufferSize_ == bufferSize_)
    buffer_ = context_.device->duplicateBuffer(*share->buffer_);
  if (!buffer_) {
    buffer_ = context_.device->createBuffer(desc);
    if (!buffer_) return false;
    flags_ |= VoiceFlag::NeedsFill;
  }
  if (buffer_->is3D())
    flags_ = (flags_ | VoiceFlag::Device3D | VoiceFlag::InHardware) & ~VoiceFlag::Program3D;
  else
    flags_ = (flags_ | VoiceFlag::Program3D) & ~(VoiceFlag::Device3D | VoiceFlag::InHardware);
  // A static buffer is filled at once, so that voices sharing it never play it empty.
  if (!streaming && has(VoiceFlag::NeedsFill)) {
    uint32_t count = writableBytes();
    if (count) fill(count);
  }
  return true;
}

void Voice::setTransform(const TMat3F& transform, const Point3F& velocity) {
  transform_ = transform;
  velocity_ = velocity;
  flags_ |= VoiceFlag::Moved;
}

// Counts from the write cursor round to the play position: in a 1000-byte ring, writing at 800 and
// playing at 300, 1000 + 300 - 800 = 500. Equal cursors mean an empty buffer under NeedsFill but a
// full ring while streaming. NeedsFill is cleared here, so the caller must pass the count on to
// fill.
uint32_t Voice::writableBytes() {
  uint32_t p = 0;
  if (!buffer_ || !buffer_->playPosition(&p)) return 0;
  uint32_t b = bufferSize_, w = writeCursor_;
  if (has(VoiceFlag::NeedsFill)) {
    flags_ &= ~VoiceFlag::NeedsFill;
    if (w == p) return b;
    return w < p ? p - w : b + p - w;
  }
  if (has(VoiceFlag::Playing) && has(VoiceFlag::Streaming)) return w <= p ? p - w : b + p - w;
  return 0;
}

// For a one-shot, readOffset_ runs on past the wave to measure the silence written after it. With
// a 150-byte wave, a 100-byte ring and fills of 50, it goes 150, 200, 250, 300, and the next call
// stops the voice because 300 exceeds 250.
void Voice::fill(uint32_t count) {
  if (fillBusy_.exchange(1) == 1) return;  // a fill is running already
  const uint32_t s = wave_.sampleBytes, b = bufferSize_;
  const uint8_t silence = wave_.format.bits == 8 ? 0x80 : 0x00;
  uint32_t r = readOffset_;
  std::vector<uint8_t> bytes(count, silence);
  if (static_cast<uint64_t>(r) + count <= s) {
    std::copy_n(wave_.samples + r, count, bytes.begin());
    r += count;
  } else if (has(VoiceFlag::Looping)) {
    r %= s;
    // Each piece ends at the end of the wave at the latest: with 100 sample bytes, offset 90 and
    // count 30, it copies 10 from 90, then 20 from 0, leaving the offset at 20.
    for (uint32_t done = 0; done < count;) {
      uint32_t piece = std::min(count - done, s - r);
      std::copy_n(wave_.samples + r, piece, bytes.begin() + done);
      done += piece;
      r = (r + piece) % s;
    }
  } else if (r <= s) {
    std::copy_n(wave_.samples + r, s - r, bytes.begin());
    r += count;
  } else if (static_cast<uint64_t>(r) > static_cast<uint64_t>(b) + s) {
    // Only silence that has been played is left: the voice is done.
    fillBusy_.store(0);
    stop();
    return;
  } else {
    r += count;
  }
  buffer_->write(writeCursor_, bytes.data(), count);
  readOffset_ = r;
  writeCursor_ = (writeCursor_ + count) % b;
  fillBusy_.store(0);
}

void Voice::refresh() {
  if (!buffer_) return;
  uint32_t count = writableBytes();
  if (count) fill(count);
  if (buffer_ && !buffer_->isPlaying()) markStopped();
}

// Rewinds, then runs update and refresh before play, so levels and samples are in place when sound
// begins. A fully attenuated voice is not played and returns false.
bool Voice::start() {
  if (!buffer_) return false;
  buffer_->stop();
  buffer_->setPlayPosition(0);
  if (has(VoiceFlag::Streaming)) {
    // A stream starts again from the top of the wave, however far it had got.
    readOffset_ = 0;
    writeCursor_ = 0;
    flags_ |= VoiceFlag::NeedsFill;
  }
  bool wasPlaying = has(VoiceFlag::Playing);
  update();
  refresh();
  if (std::fabs(attenuation_ - 1.0f) < kNearZero) return false;
  // The device loops a stream's ring even for a one-shot; its end is found by fill, not by the
  // buffer running out.
  if (!buffer_ || !buffer_->play(has(VoiceFlag::Looping) || has(VoiceFlag::Streaming)))
    return false;
  flags_ &= ~(VoiceFlag::Stopped | VoiceFlag::Paused | VoiceFlag::Finished);
  flags_ |= VoiceFlag::Playing;
  if (!wasPlaying)
    ++(has(VoiceFlag::InHardware) ? context_.hardwarePlaying : context_.softwarePlaying);
  startTime_ = plat::tickMs();
  return true;
}

// Paused is cleared first because markStopped sets Finished only when neither Paused nor Keep is
// set.
void Voice::stop() {
  flags_ &= ~VoiceFlag::Paused;
  if (buffer_) buffer_->stop();
  markStopped();
}

void Voice::pause() {
  flags_ |= has(VoiceFlag::Looping) ? VoiceFlag::Paused : VoiceFlag::Stopped;
  if (buffer_) buffer_->stop();
  markStopped();
}

void Voice::markStopped() {
  if (has(VoiceFlag::Playing)) {
    uint32_t& counter =
        has(VoiceFlag::InHardware) ? context_.hardwarePlaying : context_.softwarePlaying;
    if (counter > 0) --counter;
  }
  flags_ = (flags_ & ~VoiceFlag::Playing) | VoiceFlag::Stopped;
  if (!has(VoiceFlag::Paused) && !has(VoiceFlag::Keep)) flags_ |= VoiceFlag::Finished;
}

void Voice::setVolume(float attenuation) {
  level_ = attenuation;
  attenuation_ = std::min(1.0f, group_.volumeOffset + attenuation);
  flags_ |= VoiceFlag::VolumeChanged;
}

void Voice::setPan(float pan) {
  pan_ = pan;
  flags_ |= VoiceFlag::VolumeChanged;
}

void Voice::setFrequency(uint32_t hz) {
  frequency_ = hz;
  flags_ |= VoiceFlag::VolumeChanged;
}

// Never returns 0, because update divides by the result to get the pan.
float Voice::distanceToListener() const {
  float d = (transform_.translation - context_.listener.transform.translation).lenApprox();
  return std::fabs(d) < kNearZero ? 1e-5f : d;
}

// With a minimum of 10 and a maximum of 110, a distance of 35 gives 25 / 100 = 0.25. A range of
// zero or less becomes a step at the minimum. Values above 1 are not clamped; update deals with
// distances past the maximum first.
float Voice::distanceFactor(float d, bool programPath) const {
  float range = group_.maxDistance - group_.minDistance;
  float f;
  if (programPath && group_.inverseRange != 0)
    f = (d - group_.minDistance) * group_.inverseRange;
  else if (range > 0)
    f = (d - group_.minDistance) / range;
  else
    f = d > group_.minDistance ? 1.0f : 0.0f;
  return std::max(f, 0.0f);
}

void Voice::update() {
  // The start of every level: what was asked for (sfxSetVolume) plus the
  // group's offset. Distance and cone then come on top of it.
  const float base = level_ + group_.volumeOffset;
  // Distance takes its share of the loudness still left: from 0.2, a factor of 0.5 gives 0.2 + 0.5
  // * 0.8 = 0.6.
  auto withDistance = [&](float a, float d, bool programPath) {
    if (d >= group_.maxDistance) return 1.0f;
    if (d > group_.minDistance) return a + distanceFactor(d, programPath) * (1.0f - a);
    return a;
  };
  if (!buffer_) {
    attenuation_ = std::min(1.0f, withDistance(base, distanceToListener(), false));
    return;
  }
  const Listener& listener = context_.listener;
  if (listener.changed || has(VoiceFlag::Moved)) {
    float d = distanceToListener();
    if (has(VoiceFlag::Device3D)) {
      if (has(VoiceFlag::VolumeChanged)) {
        buffer_->setVolume(hundredthsOf(std::min(base, 1.0f), -10000.f));
        buffer_->setFrequency(frequency_);
        flags_ &= ~VoiceFlag::VolumeChanged;
      }
      attenuation_ = std::min(1.0f, withDistance(base, d, false));
      buffer_->set3D(audioVector(transform_.translation), audioVector(velocity_),
                     group_.minDistance, group_.maxDistance);
    } else if (has(VoiceFlag::Program3D)) {
      Point3F toVoice = transform_.translation - listener.transform.translation;
      // The quotient is about 1 for a voice straight to the right and -1 to the left, so the pan
      // stays within roughly 0.2 of centre.
      pan_ = dotProduct(listener.right, toVoice) / d * 0.2f;
      float a = base;
      float c = group_.coneOutsideAttenuation;
      if (c != 0) {
        Point3F axisLocal{group_.cone[0], group_.cone[1], group_.cone[2]}, axis;
        mulPointByRotation(axisLocal, transform_, axis);
        Point3F toListener = listener.transform.translation - transform_.translation;
        float lengths = axis.len() * toListener.len();
        float cosine = lengths > kNearZero ? dotProduct(axis, toListener) / lengths : 1.0f;
        // Runs from 0 on the axis to 1 directly behind. Cone angles of 90 and 180 give limits of
        // 0.25 and 0.5, so t = 0.375 adds half of c / 12. The division below is reached only when
        // outside exceeds inside, so it is never by zero.
        float t = (1.0f - cosine) / 2.0f;
        float inside = group_.coneInside / 360.0f, outside = group_.coneOutside / 360.0f;
        if (t > inside)
          a += t >= outside ? c / 12.0f : (t - inside) / (outside - inside) * c / 12.0f;
      }
      attenuation_ = std::min(1.0f, withDistance(a, d, true));
      flags_ |= VoiceFlag::VolumeChanged;
    }
    // listener.changed is left alone, since the other voices on this context read the same
    // listener.
    flags_ &= ~VoiceFlag::Moved;
  }
  if (has(VoiceFlag::VolumeChanged)) {
    // A voice the device places has its distance applied there, not twice.
    float level = has(VoiceFlag::Device3D) ? std::min(base, 1.0f) : attenuation_;
    buffer_->setPan(hundredthsOf(pan_, 10000.f));
    buffer_->setVolume(hundredthsOf(level, -10000.f));
    buffer_->setFrequency(frequency_);
    flags_ &= ~VoiceFlag::VolumeChanged;
  }
}

}  // namespace Sfx
