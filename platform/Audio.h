#pragma once
// Sound output, on OpenAL Soft: a device with a listener and, where the
// device has the effects extension, a reverb; and sound buffers of PCM bytes
// with a play cursor, written in place and played once or round and round,
// either as a 2-D voice (volume and pan) or as a 3-D voice placed by the
// device. A streaming buffer is a ring that keeps playing while the caller
// rewrites the part already played.
//
// Levels are counted as the sound manager counts them: volume in hundredths
// of a decibel (0 full, -10000 silent), pan in ten-thousandths (-10000 left,
// 10000 right). Positions are in the game's left-handed frame (x right, y up,
// z ahead); the device turns them into OpenAL's.
//
// A device and its buffers are used by one thread at a time; the caller
// serialises (the sound manager holds its lock around every call).

#include <cstdint>
#include <memory>
#include <string>

namespace plat {

struct AudioFormat {
  uint32_t rate = 0;      // samples per second
  uint16_t bits = 0;      // 8 (unsigned samples) or 16 (signed)
  uint16_t channels = 0;  // 1 or 2
  uint32_t blockAlign() const { return channels * (bits / 8u); }
  uint32_t bytesPerSecond() const { return rate * blockAlign(); }
};

struct AudioVector {
  float x = 0, y = 0, z = 0;
};

struct AudioBufferDesc {
  AudioFormat format;
  uint32_t size = 0;       // bytes; a whole number of sample blocks
  bool streaming = false;  // a ring played round and round while it is rewritten
  bool device3D = false;   // placed by the device; granted for mono static buffers only
};

class AudioBuffer {
 public:
  virtual ~AudioBuffer() = default;

  virtual uint32_t size() const = 0;
  virtual AudioFormat format() const = 0;
  virtual bool is3D() const = 0;  // placed by the device (set3D), else volume and pan
  // Copies `count` bytes into the buffer from `offset` on, wrapping at the end.
  virtual bool write(uint32_t offset, const uint8_t* bytes, uint32_t count) = 0;
  virtual bool play(bool looping) = 0;
  virtual bool stop() = 0;
  virtual bool setPlayPosition(uint32_t offset) = 0;
  virtual bool playPosition(uint32_t* offset) = 0;  // the byte playing now
  virtual bool isPlaying() = 0;
  virtual bool setVolume(int32_t hundredthsDb) = 0;
  virtual bool setPan(int32_t pan) = 0;
  virtual bool setFrequency(uint32_t hz) = 0;
  virtual bool set3D(const AudioVector& position, const AudioVector& velocity, float minDistance,
                     float maxDistance) = 0;
};

struct ReverbSetting {
  uint32_t environment = 0;  // the preset it was made from; informative
  float volume = 0;          // 0 to 1
  float decaySeconds = 0;
  float damping = 0;  // 0: high tones decay as the low ones; 1: much faster
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  virtual bool has3D() const = 0;
  // Null when the buffer cannot be made.
  virtual std::unique_ptr<AudioBuffer> createBuffer(const AudioBufferDesc& desc) = 0;
  // A second voice on the sample bytes of a static buffer; null for a
  // streaming buffer or when no voice can be made.
  virtual std::unique_ptr<AudioBuffer> duplicateBuffer(AudioBuffer& original) = 0;
  // The format the device mixes into; false when it cannot take it.
  virtual bool setOutputFormat(const AudioFormat& format) = 0;
  virtual AudioFormat outputFormat() const = 0;
  virtual void setMasterVolume(int32_t hundredthsDb) = 0;
  virtual void setListener(const AudioVector& position, const AudioVector& front,
                           const AudioVector& top) = 0;
  // False (and no reverb) when the device has no effects.
  virtual bool setReverb(const ReverbSetting& setting) = 0;
  virtual bool hasReverb() const = 0;
  // Applies the 3-D settings made since the last commit together.
  virtual void commit() = 0;
};

// The default output device; null when there is none (ALSOFT_DRIVERS picks
// the backend; "null" runs without sound hardware).
std::unique_ptr<AudioDevice> openAudioDevice();
// Why the last open failed.
std::string audioError();

// hundredths of a decibel as an amplitude factor: 0 gives 1, -10000 and
// below give 0.
float gainFromHundredthsDb(int32_t hundredthsDb);

}  // namespace plat
