// The CD audio device: one track at a time from a folder that stands for
// the disc. The settings key "CDFolder" of "Prefs" names it; its "disc.ini"
// gives the disc's identity and track count ([disc] identity=, tracks=),
// and track N is the wave file "track%02d.wav". The CD volume is the
// playing track's gain, with the balance of the two channel levels kept.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Path.h"
#include "platform/Settings.h"
#include "toolbox/base/TBError.h"
#include "toolbox/base/TBMemory.h"
#include "toolbox/settings/TBIni.h"
#include "toolbox/sound/TBSoundDevice.h"
#include "toolbox/sound/TBSoundDevices.h"
#include "toolbox/sound/TBSoundOutput.h"
#include "toolbox/sound/TBWaveBuffer.h"

uint32_t TBCDAuxLevels = 0xFFFFFFFFu;

namespace {

constexpr int32_t kRestoreStartVolume = -777;
constexpr int32_t kStartVolumeUnread = 123456789;

struct CDState {
  int instances = 0;
  int32_t suspended = 0;
  int32_t enabled = 1;
  uint32_t current = 0;  // the sound id playing, 0 none
  int32_t track = 0;
  int32_t priority = 0;
  bool loop = false;
  int32_t tracks = 0;
  uint32_t identity = 0;
  int64_t startVolume = kStartVolumeUnread;
  std::string folder;  // empty while the device is closed
  std::unique_ptr<plat::AudioBuffer> playing;
  char name[300] = {};
};

CDState& state() {
  static CDState shared;
  return shared;
}

bool openDisc() {
  CDState& s = state();
  const std::string folder = TBIni::GetString("Prefs", "CDFolder", "", nullptr);
  if (folder.empty() || !plat::folderExists(folder)) return false;
  s.folder = folder;
  return true;
}

// Reads the disc: the track count, 0 without one.
int32_t readDisc() {
  CDState& s = state();
  const std::string ini = s.folder + "/disc.ini";
  if (s.folder.empty() || !plat::fileExists(ini)) {
    s.identity = 0;
    s.tracks = 0;
    s.track = 0;
    return 0;
  }
  const uint32_t identity =
      uint32_t(std::strtoul(TBIni::GetString("disc", "identity", "0", ini.c_str()), nullptr, 10));
  if (identity != s.identity) {
    s.identity = identity;
    s.tracks = std::max(0, TBIni::GetInt("disc", "tracks", 0, ini.c_str()));
  }
  return s.tracks;
}

// The louder channel's level as hundredths of a decibel, the balance as pan.
void applyLevels() {
  CDState& s = state();
  if (!s.playing) return;
  const uint32_t left = TBCDAuxLevels & 0xFFFF, right = TBCDAuxLevels >> 16;
  const uint32_t louder = std::max(left, right);
  const int32_t level =
      louder == 0 ? -10000
                  : std::max(-10000, int32_t(std::lround(2000 * std::log10(louder / 65535.0))));
  s.playing->setVolume(level);
  s.playing->setPan(louder == 0 ? 0 : int32_t((int64_t(right) - left) * 10000 / louder));
}

class CDDevice : public TBSoundDevice {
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
  int32_t SetVolume(uint32_t id, int32_t volume) override;
  const char* GetName(uint32_t id) override;

 private:
  bool StartTrack();
};

bool CDDevice::StartTrack() {
  CDState& s = state();
  plat::AudioDevice* output = TBSoundOutput::Device();
  char file[32];
  std::snprintf(file, sizeof file, "track%02d.wav", int(s.track));
  const std::string path = s.folder + "/" + file;
  uint8_t* image = output ? TBSound::ReadWave(path.c_str(), 0) : nullptr;
  bool started = false;
  if (image) {
    s.playing = TBMakeWaveBuffer(*output, image);
    if (s.playing) {
      applyLevels();
      started = s.playing->play(false);
    }
  }
  TBFree(image);
  if (!started) s.playing.reset();
  return started;
}

intptr_t CDDevice::Play(uint32_t id, int32_t priority, uint32_t flags, int32_t, int32_t, int32_t) {
  CDState& s = state();
  plat::CriticalSectionLock hold(TBSoundOutput::Lock());
  if (id == First() || s.suspended || !s.enabled || KeepsHeldSound(s.priority, priority, flags))
    return 0;
  Stop(First());
  if (readDisc() == 0) return 0;
  const int32_t track = int32_t(id - First());
  if (track < 1 || track > s.tracks) return 0;  // no such track on the disc
  s.track = track;
  if (!StartTrack()) return 0;
  s.current = id;
  s.priority = priority;
  s.loop = (flags & kTBPlayLoop) != 0;
  return 1;
}

void CDDevice::Stop(uint32_t id) {
  CDState& s = state();
  plat::CriticalSectionLock hold(TBSoundOutput::Lock());
  if (id == First()) id = s.current;
  if (id == 0 || id != s.current) return;
  s.playing.reset();
  s.current = 0;
  s.track = 0;
  s.priority = 0;
}

void CDDevice::Update() {
  CDState& s = state();
  plat::CriticalSectionLock hold(TBSoundOutput::Lock());
  if (s.current && s.loop && !(s.playing && s.playing->isPlaying())) StartTrack();
}

int32_t CDDevice::IsPlaying(uint32_t id) {
  CDState& s = state();
  plat::CriticalSectionLock hold(TBSoundOutput::Lock());
  if (!s.current || (id != First() && id != s.current)) return 0;
  return (s.playing && s.playing->isPlaying()) || s.loop;
}

int32_t CDDevice::Enable(int32_t flag) { return SwitchEnabled(state().enabled, flag); }

int32_t CDDevice::Suspend(int32_t flag) {
  CDState& s = state();
  if (!SwitchSuspended(s.suspended, flag)) return s.suspended;
  if (s.suspended) {
    Stop(First());
    s.folder.clear();
  } else if (openDisc()) {
    readDisc();
  }
  return s.suspended;
}

int32_t CDDevice::SetVolume(uint32_t, int32_t volume) {
  CDState& s = state();
  plat::CriticalSectionLock hold(TBSoundOutput::Lock());
  const uint32_t left = TBCDAuxLevels & 0xFFFF, right = TBCDAuxLevels >> 16;
  const int32_t current =
      int32_t(right == 0 ? left * 100 / 65535 : ((left + right) / 2) * 100 / 65535);
  if (s.startVolume == kStartVolumeUnread) s.startVolume = TBCDAuxLevels;
  if (volume == kRestoreStartVolume) {
    TBCDAuxLevels = uint32_t(s.startVolume);
  } else if (volume != -1) {
    const uint32_t v = uint32_t(std::clamp(volume, 0, 100)) * 65535 / 100;
    uint32_t newLeft = v, newRight = v;
    if (current != 0 && left != right) {
      if (left > right)
        newRight = v * right / left;
      else
        newLeft = v * left / right;
    }
    TBCDAuxLevels = newLeft | (newRight << 16);
  }
  applyLevels();
  return current;
}

const char* CDDevice::GetName(uint32_t id) {
  CDState& s = state();
  if (id == First()) {
    std::snprintf(s.name, sizeof s.name, "CD audio device");
    return s.name;
  }
  const int32_t track = int32_t(id - First());
  char section[16], key[16], fallback[32];
  std::snprintf(section, sizeof section, "%x", unsigned(s.identity));
  std::snprintf(key, sizeof key, "%d", int(track - 1));
  std::snprintf(fallback, sizeof fallback, "Track %d", int(track));
  const std::string players = plat::userConfigFolder() + "/CDPLAYER.INI";
  std::snprintf(s.name, sizeof s.name, "%s",
                TBIni::GetString(section, key, fallback, players.c_str()));
  return s.name;
}

void CDDevice::Destroy() {
  CDState& s = state();
  if (--s.instances == 0) {
    if (!s.suspended) Stop(First());
    SetVolume(First(), kRestoreStartVolume);
    s = CDState();
    TBSoundOutput::Release();
  }
  delete this;
}

}  // namespace

int TBCreateCDDevice(uint32_t first, int32_t count) {
  CDState& s = state();
  if (s.instances == 0) {
    if (!openDisc() || !TBSoundOutput::Acquire()) {
      s.folder.clear();
      TBLastError = kTBErrorMediaOpen;
      return 0;
    }
    readDisc();
  }
  ++s.instances;
  new CDDevice(first, count);
  return 1;
}
