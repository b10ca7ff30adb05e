// Streams of the DirectSound-style device: a long wave played from its
// file through a ring that the 50 ms timer refills, "TBW1" decoded on the
// way. Each refill writes 125% of what was played since the last one (half
// a second the first time), at least 4,096 bytes.

#include <algorithm>
#include <vector>

#include "toolbox/base/TBError.h"
#include "toolbox/base/TBMemory.h"
#include "toolbox/sound/TBSoundDevices.h"
#include "toolbox/sound/TBSoundDirectState.h"
#include "toolbox/sound/TBSoundOutput.h"
#include "toolbox/sound/TBWave.h"

bool TBSoundManualTimer = false;

namespace tbdirect {

namespace {

constexpr uint32_t kTimerPeriodMs = 50;
constexpr uint32_t kLeastRefill = 4096;
constexpr int32_t kLoudestStreamDb = 50;

// The next `bytes` of PCM of a stream: read as they are, or decoded from the
// codes read on. Returns the bytes delivered; the rest of `destination`
// keeps what it held.
uint32_t readStream(TBAdpcmState& state, uint8_t* destination, uint32_t bytes, TBFile& file,
                    bool compressed) {
  if (!compressed) return file.Read(destination, bytes);
  const uint32_t samples = state.bitsPerSample == 8 ? bytes : bytes / 2;
  // A new code byte starts at each even sample.
  const uint32_t codeBytes = (state.sampleCounter & 1) ? samples / 2 : (samples + 1) / 2;
  std::vector<uint8_t>& buffer = shared().decompress;
  if (codeBytes > buffer.size()) {
    TBDebugPrintf("TBSoundDeviceDirect::ReadStream(): pCompressBuffer is not big enough.");
    buffer.resize(codeBytes);
  }
  if (codeBytes && file.Read(buffer.data(), codeBytes) < codeBytes) return 0;
  state.source = buffer.data();
  state.compressedBytes = codeBytes;
  state.destination = destination;
  return TBImaAdpcmDecode(&state, bytes);
}

// Reads `count` bytes of the stream into `out`, starting the data again at
// its end when the voice loops.
void readInto(Voice& voice, uint8_t* out, uint32_t count) {
  uint32_t at = 0;
  while (at < count) {
    const uint32_t take = uint32_t(std::min<int64_t>(voice.toDeliver, count - at));
    if (take) readStream(voice.adpcm, out + at, take, *voice.file, voice.compressed);
    at += take;
    voice.toDeliver -= take;
    if (voice.toDeliver > 0 || !voice.loopOffset || voice.streamSize == 0) break;
    voice.file->Seek(voice.loopOffset + 4, 0);
    voice.toDeliver = voice.streamSize;
    voice.adpcm.Restart();
  }
}

}  // namespace

void Refill(Voice& voice) {
  uint32_t position = 0;
  if (!voice.buffer || !voice.buffer->playPosition(&position)) return;
  position %= kRingBytes;
  const uint32_t played =
      voice.lastPlayPosition < 0
          ? 0
          : (position + kRingBytes - uint32_t(voice.lastPlayPosition)) % kRingBytes;
  uint32_t amount = voice.lastPlayPosition < 0 ? voice.bytesPerSecond / 2
                                               : std::min(kRingBytes, played + played / 4);
  uint32_t space = (position + kRingBytes - voice.writePosition) % kRingBytes;
  if (space == 0) space = kRingBytes;
  amount = std::min(amount, space);
  if (amount < kLeastRefill) return;
  amount -= amount % 4;

  std::vector<uint8_t> bytes(amount, voice.silence);
  uint32_t dataBytes = 0;
  if (voice.file) {
    dataBytes = voice.loopOffset ? amount : uint32_t(std::min<int64_t>(voice.toDeliver, amount));
    readInto(voice, bytes.data(), dataBytes);
  }
  voice.buffer->write(voice.writePosition, bytes.data(), amount);
  const uint32_t dataEnd = (voice.writePosition + dataBytes) % kRingBytes;
  voice.writePosition = (voice.writePosition + amount) % kRingBytes;

  if (voice.file) {
    if (voice.toDeliver <= 0) {
      // All read: what is left is the written data still to be played.
      voice.file.reset();
      voice.toDeliver = (dataEnd + kRingBytes - position) % kRingBytes;
    }
  } else {
    voice.toDeliver -= played;
    if (voice.toDeliver <= 0) voice.kind = kStreamFinished;
  }
  voice.lastPlayPosition = position;
}

bool StartTimer() {
  Shared& s = shared();
  if (s.timerRunning) return true;
  s.timerSetUpMs = TBSoundClock() | 1;  // never 0, which means the callback ran
  if (TBSoundManualTimer) {
    s.timerRunning = true;
    return true;
  }
  s.timerRunning = s.timer.start(kTimerPeriodMs, [] { TBSoundDeviceDirect::TimerCallback(); });
  return s.timerRunning;
}

void StopTimer() {
  Shared& s = shared();
  s.timer.stop();  // waits for a callback in progress: never called with the lock held
  s.timerRunning = false;
}

intptr_t DirectDevice::PlayStream(uint32_t id, int32_t priority, uint32_t flags, int32_t pan,
                                  int32_t volume, int32_t frequency) {
  Shared& s = shared();
  plat::CriticalSectionLock hold(TBSoundOutput::Lock());
  if (!s.timerRunning) return 0;
  Reap();
  if (id == First() || suspended_ || !enabled_ || !s.output) return 0;
  const int32_t attenuation = AttenuationDb(volume, volume_);
  if (attenuation > kLoudestStreamDb) return 0;
  if ((flags & kTBPlayNotWhenPlaying) && AnyVoicePlays(id)) return 0;
  const int number = ChooseVoice(priority, flags);
  if (number < 0) return 0;
  if (s.voices[number].InUse()) StopVoice(number, true);
  int slot = FindEntry(id);
  for (int i = 0; slot < 0 && i < kCacheEntries; ++i)
    if (s.cache[i].id == 0) slot = i;
  if (slot < 0) return 0;

  const char* name = GetName(id);
  uint8_t* image = TBSound::ReadWave(name, 1);
  TBWaveHeader header;
  const bool known = image && TBReadWaveHeader(image, kTBWaveHeaderSize, &header);
  TBFree(image);
  auto file = std::make_unique<TBFile>();
  if (!known || !file->Open(name, "rb") ||
      file->Seek(int32_t(kTBWaveHeaderSize), 0) != int32_t(kTBWaveHeaderSize))
    return 0;
  plat::AudioBufferDesc desc;
  desc.format = {header.rate, header.bits, header.channels};
  desc.size = kRingBytes;
  desc.streaming = true;
  std::unique_ptr<plat::AudioBuffer> buffer = s.output->createBuffer(desc);
  if (!buffer) return 0;
  buffer->setVolume(-100 * attenuation);
  buffer->setPan(PanFor(pan));
  if (const int32_t hertz = FrequencyFor(frequency)) buffer->setFrequency(uint32_t(hertz));

  Voice& voice = s.voices[number];
  voice.busy = 1;
  voice.buffer = std::move(buffer);
  voice.file = std::move(file);
  voice.toDeliver = header.dataSize;
  voice.streamSize = header.dataSize;
  voice.writePosition = 0;
  voice.lastPlayPosition = -1;
  // A byte rate of 0 in the header would never fill the ring.
  voice.bytesPerSecond = header.rate * header.SampleBytes();
  voice.silence = header.bits == 8 ? 0x80 : 0;
  voice.adpcm = {};
  voice.adpcm.bitsPerSample = header.bits;
  voice.compressed = header.compressed;
  voice.loopOffset = (flags & kTBPlayLoop) ? int32_t(kTBWaveDataSizeOffset) : 0;
  s.cache[slot].id = id;
  ++s.cache[slot].references;
  voice.slot = int16_t(slot);
  voice.kind = kStream;
  voice.priority = priority;
  Refill(voice);
  const bool started = voice.buffer->play(true);
  voice.busy = 0;
  if (!started) {
    StopVoice(number, true);
    return 0;
  }
  return intptr_t(kVoiceHandle | uint32_t(number));
}

}  // namespace tbdirect

void TBSoundDeviceDirect::TimerCallback() {
  using namespace tbdirect;
  Shared& s = shared();
  if (s.inCallback.exchange(true)) return;
  {
    plat::CriticalSectionLock hold(TBSoundOutput::Lock());
    s.timerSetUpMs = 0;
    for (Voice& voice : s.voices) {
      if (!voice.InUse() || (!voice.file && voice.kind == kSound) || voice.busy) continue;
      voice.busy = 1;
      Refill(voice);
      voice.busy = 0;
    }
  }
  s.inCallback = false;
}
