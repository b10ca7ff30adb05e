// The MIDI device: one song "sx_%04d.mid" at a time, found as a file or in
// the volumes and played from memory by the platform's synthesiser, whose
// output a 50 ms timer writes into a streaming buffer of the sound output.

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Thread.h"
#include "toolbox/base/TBError.h"
#include "toolbox/files/TBFile.h"
#include "toolbox/sound/TBSoundDevice.h"
#include "toolbox/sound/TBSoundDevices.h"
#include "toolbox/sound/TBSoundOutput.h"

std::unique_ptr<plat::MidiSynth> (*TBSoundOpenMidi)() = [] {
  return plat::openMidiSynth(plat::defaultSoundFont(), kTBMidiRate);
};

namespace {

constexpr uint32_t kFrameBytes = 4;                             // 16-bit stereo
constexpr uint32_t kRingBytes = kTBMidiRate / 2 * kFrameBytes;  // half a second
constexpr uint32_t kLeadBytes = kRingBytes / 2;                 // written ahead of the play cursor
constexpr uint32_t kRefillMs = 50;

struct MidiState {
  int instances = 0;
  int32_t suspended = 0;
  int32_t enabled = 1;
  uint32_t current = 0;
  int32_t priority = 0;
  bool loop = false;
  int deferredStops = 0;
  bool inPlayCommand = false;
  std::vector<uint8_t> song;
  std::unique_ptr<plat::MidiSynth> synth;
  std::unique_ptr<plat::AudioBuffer> ring;
  uint32_t writePosition = 0;
  plat::PeriodicTimer timer;
  char name[32] = {};
};

MidiState& state() {
  static MidiState shared;
  return shared;
}

// Renders up to the lead ahead of the play cursor (silence once the song
// is over, as the synthesiser gives it).
void refill() {
  MidiState& s = state();
  plat::CriticalSectionLock hold(TBSoundOutput::Lock());
  uint32_t position = 0;
  if (!s.ring || !s.synth || !s.ring->playPosition(&position)) return;
  const uint32_t ahead = (s.writePosition + kRingBytes - position) % kRingBytes;
  if (ahead >= kLeadBytes) return;
  const uint32_t bytes = (kLeadBytes - ahead) / kFrameBytes * kFrameBytes;
  std::vector<int16_t> frames(bytes / 2);
  s.synth->render(frames.data(), bytes / kFrameBytes);
  s.ring->write(s.writePosition, reinterpret_cast<const uint8_t*>(frames.data()), bytes);
  s.writePosition = (s.writePosition + bytes) % kRingBytes;
}

bool readSong(const char* name, std::vector<uint8_t>& song) {
  TBFile file;
  if (!file.Open(name, "rb")) return false;
  const int32_t length = file.Seek(0, 2);
  if (length <= 0 || file.Seek(0, 0) != 0) return false;
  song.resize(size_t(length));
  return file.Read(song.data(), uint32_t(length)) == uint32_t(length);
}

class MidiDevice : public TBSoundDevice {
 public:
  using TBSoundDevice::TBSoundDevice;

  void Destroy() override;
  intptr_t Play(uint32_t id, int32_t priority, uint32_t flags, int32_t pan, int32_t volume,
                int32_t frequency) override;
  void Stop(uint32_t id) override;
  void Update() override;
  int32_t IsPlaying(uint32_t id) override;
  int32_t Enable(int32_t flag) override;
  int32_t Suspend(int32_t flag) override;
  const char* GetName(uint32_t id) override;

 private:
  // The play command: a stop asked for while it runs is carried out after.
  bool PlayFromStart();
  void CloseSong();
};

bool MidiDevice::PlayFromStart() {
  MidiState& s = state();
  s.inPlayCommand = true;
  const bool started = s.synth->play(s.song.data(), s.song.size());
  s.inPlayCommand = false;
  return started;
}

void MidiDevice::CloseSong() {
  MidiState& s = state();
  s.synth->stop();
  s.current = 0;
  s.priority = 0;
}

intptr_t MidiDevice::Play(uint32_t id, int32_t priority, uint32_t flags, int32_t, int32_t,
                          int32_t) {
  MidiState& s = state();
  plat::CriticalSectionLock hold(TBSoundOutput::Lock());
  if (id == First() || s.suspended || !s.enabled || KeepsHeldSound(s.priority, priority, flags))
    return 0;
  Stop(First());
  if (!readSong(GetName(id), s.song)) return 0;
  s.deferredStops = 0;
  s.current = id;
  if (!PlayFromStart()) {
    s.current = 0;
    return 0;
  }
  s.priority = priority;
  s.loop = (flags & kTBPlayLoop) != 0;
  if (s.deferredStops) {
    s.deferredStops = 0;
    Stop(First());
  }
  return s.current != 0;
}

void MidiDevice::Stop(uint32_t id) {
  MidiState& s = state();
  plat::CriticalSectionLock hold(TBSoundOutput::Lock());
  if (s.inPlayCommand) {
    ++s.deferredStops;
    return;
  }
  if (id == 0 || !s.current) return;
  if (id == First() || id == s.current) CloseSong();
}

void MidiDevice::Update() {
  MidiState& s = state();
  plat::CriticalSectionLock hold(TBSoundOutput::Lock());
  if (!s.current || s.synth->isPlaying()) return;
  if (s.loop) {
    s.deferredStops = 0;
    if (PlayFromStart() && s.deferredStops == 0) return;
    s.deferredStops = 0;
  }
  CloseSong();
}

int32_t MidiDevice::IsPlaying(uint32_t id) {
  MidiState& s = state();
  plat::CriticalSectionLock hold(TBSoundOutput::Lock());
  if (!s.current || (id != First() && id != s.current)) return 0;
  return s.synth->isPlaying() || s.loop;
}

int32_t MidiDevice::Enable(int32_t flag) { return SwitchEnabled(state().enabled, flag); }

int32_t MidiDevice::Suspend(int32_t flag) {
  MidiState& s = state();
  if (SwitchSuspended(s.suspended, flag) && s.suspended) Stop(First());
  return s.suspended;
}

const char* MidiDevice::GetName(uint32_t id) {
  return NameOrFile(id, state().name, sizeof state().name, "MIDI audio device", ".mid");
}

void MidiDevice::Destroy() {
  MidiState& s = state();
  if (--s.instances == 0) {
    s.timer.stop();  // outside the lock, which a refill may be waiting for
    plat::CriticalSectionLock hold(TBSoundOutput::Lock());
    Stop(First());
    s.ring.reset();
    s.synth.reset();
    s.song.clear();
    s.enabled = 1;
    s.suspended = 0;
    TBSoundOutput::Release();
  }
  delete this;
}

}  // namespace

int TBCreateMidiDevice(uint32_t first, int32_t count) {
  MidiState& s = state();
  if (s.instances == 0) {
    // The synthesiser with its sound font and a ring on the output.
    s.synth = TBSoundOpenMidi();
    plat::AudioDevice* output = s.synth ? TBSoundOutput::Acquire() : nullptr;
    if (!output) {
      s.synth.reset();
      TBLastError = kTBErrorMediaOpen;
      return 0;
    }
    plat::AudioBufferDesc desc;
    desc.format = {kTBMidiRate, 16, 2};
    desc.size = kRingBytes;
    desc.streaming = true;
    {
      plat::CriticalSectionLock hold(TBSoundOutput::Lock());
      s.ring = output->createBuffer(desc);
      s.writePosition = 0;
    }
    if (!s.ring) {
      s.synth.reset();
      TBSoundOutput::Release();
      TBLastError = kTBErrorMediaOpen;
      return 0;
    }
    refill();
    s.ring->play(true);
    s.timer.start(kRefillMs, refill);
  }
  ++s.instances;
  new MidiDevice(first, count);
  return 1;
}
