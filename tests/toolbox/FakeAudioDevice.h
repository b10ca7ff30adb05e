#pragma once
// A platform audio device that plays nothing and records everything: the
// buffers made, their bytes, levels and play state, with play cursors the
// test moves. Installed as the toolkit's sound output for one test.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Audio.h"
#include "toolbox/sound/TBSoundOutput.h"

namespace fakeaudio {

struct BufferRecord {
  plat::AudioBufferDesc desc;
  std::vector<uint8_t> bytes;
  bool playing = false;
  bool looping = false;
  bool duplicate = false;
  bool alive = true;
  int32_t volume = 0;
  int32_t pan = 0;
  uint32_t frequency = 0;
  std::atomic<uint32_t> position{0};  // the play cursor, which the test moves
};

struct Recorder {
  std::vector<std::shared_ptr<BufferRecord>> buffers;  // every buffer made, in order
  int opens = 0;
  int closes = 0;
  bool failOpen = false;

  std::vector<std::shared_ptr<BufferRecord>> alive() const {
    std::vector<std::shared_ptr<BufferRecord>> out;
    for (const auto& buffer : buffers)
      if (buffer->alive) out.push_back(buffer);
    return out;
  }
};

inline Recorder*& current() {
  static Recorder* recorder = nullptr;
  return recorder;
}

class Buffer : public plat::AudioBuffer {
 public:
  explicit Buffer(std::shared_ptr<BufferRecord> record) : record_(std::move(record)) {}
  ~Buffer() override { record_->alive = false; }
  uint32_t size() const override { return record_->desc.size; }
  plat::AudioFormat format() const override { return record_->desc.format; }
  bool is3D() const override { return false; }
  bool write(uint32_t offset, const uint8_t* bytes, uint32_t count) override {
    auto& data = record_->bytes;
    if (data.empty() || count > data.size()) return false;
    for (uint32_t i = 0; i < count; ++i) data[(offset + i) % data.size()] = bytes[i];
    return true;
  }
  bool play(bool looping) override {
    record_->playing = true;
    record_->looping = looping;
    return true;
  }
  bool stop() override {
    record_->playing = false;
    return true;
  }
  bool setPlayPosition(uint32_t offset) override {
    record_->position = offset;
    return true;
  }
  bool playPosition(uint32_t* offset) override {
    *offset = record_->position;
    return true;
  }
  bool isPlaying() override { return record_->playing; }
  bool setVolume(int32_t hundredthsDb) override {
    record_->volume = hundredthsDb;
    return true;
  }
  bool setPan(int32_t pan) override {
    record_->pan = pan;
    return true;
  }
  bool setFrequency(uint32_t hz) override {
    record_->frequency = hz;
    return true;
  }
  bool set3D(const plat::AudioVector&, const plat::AudioVector&, float, float) override {
    return false;
  }
  BufferRecord& record() { return *record_; }

 private:
  std::shared_ptr<BufferRecord> record_;
};

class Device : public plat::AudioDevice {
 public:
  ~Device() override {
    if (current()) ++current()->closes;
  }
  bool has3D() const override { return false; }
  std::unique_ptr<plat::AudioBuffer> createBuffer(const plat::AudioBufferDesc& desc) override {
    auto record = std::make_shared<BufferRecord>();
    record->desc = desc;
    record->bytes.assign(desc.size, 0);
    current()->buffers.push_back(record);
    return std::make_unique<Buffer>(record);
  }
  std::unique_ptr<plat::AudioBuffer> duplicateBuffer(plat::AudioBuffer& original) override {
    auto& source = static_cast<Buffer&>(original).record();
    if (source.desc.streaming) return nullptr;
    auto record = std::make_shared<BufferRecord>();
    record->desc = source.desc;
    record->bytes = source.bytes;
    record->duplicate = true;
    current()->buffers.push_back(record);
    return std::make_unique<Buffer>(record);
  }
  bool setOutputFormat(const plat::AudioFormat&) override { return true; }
  plat::AudioFormat outputFormat() const override { return {44100, 16, 2}; }
  void setMasterVolume(int32_t) override {}
  void setListener(const plat::AudioVector&, const plat::AudioVector&,
                   const plat::AudioVector&) override {}
  bool setReverb(const plat::ReverbSetting&) override { return false; }
  bool hasReverb() const override { return false; }
  void commit() override {}
};

inline std::unique_ptr<plat::AudioDevice> open() {
  if (!current() || current()->failOpen) return nullptr;
  ++current()->opens;
  return std::make_unique<Device>();
}

inline uint32_t& nowMs() {
  static uint32_t now = 1000;
  return now;
}
inline uint32_t clock() { return nowMs(); }

// Puts the recorder, the fake device and the test's clock in place for the
// life of the object.
class Installed {
 public:
  Installed() {
    current() = &recorder;
    TBSoundOpenDevice = open;
    TBSoundClock = clock;
    nowMs() = 1000;
  }
  ~Installed() {
    TBSoundOpenDevice = plat::openAudioDevice;
    TBSoundClock = previousClock_;
    current() = nullptr;
  }
  Recorder recorder;

 private:
  uint32_t (*previousClock_)() = TBSoundClock;
};

}  // namespace fakeaudio
