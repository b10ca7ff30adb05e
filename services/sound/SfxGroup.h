#pragma once
// Sound groups (what every voice of a kind shares: flags, loudness, range),
// sound records, and the bits of a voice's flag word.

#include <cstdint>
#include <string>

namespace Sfx {

namespace VoiceFlag {
inline constexpr uint32_t Looping = 0x2;
inline constexpr uint32_t Streaming = 0x4;       // a 2-second ring refilled from the wave
inline constexpr uint32_t Frequency = 0x8;       // the buffer takes frequency changes
inline constexpr uint32_t Program3D = 0x10;      // attenuation and pan worked out here
inline constexpr uint32_t Device3D = 0x20;       // placed by the device
inline constexpr uint32_t Any3D = 0x30;          // in a group: the device when it can, else here
inline constexpr uint32_t Keep = 0x40;           // not freed when it stops
inline constexpr uint32_t InHardware = 0x20000;  // the device places it
inline constexpr uint32_t VolumeChanged = 0x100000;
inline constexpr uint32_t Moved = 0x200000;
inline constexpr uint32_t Playing = 0x800000;
inline constexpr uint32_t Stopped = 0x1000000;
inline constexpr uint32_t Paused = 0x2000000;
inline constexpr uint32_t Finished = 0x8000000;  // free for reuse; the worker deletes it
inline constexpr uint32_t NeedsFill = 0x10000000;
}  // namespace VoiceFlag

struct Group {
  uint32_t id = 0;
  uint32_t flags = 0;                // voice flag bits given to every voice of the group
  float volumeOffset = 0;            // added to a voice's attenuation
  uint32_t coneInside = 360;         // degrees
  uint32_t coneOutside = 360;        // degrees
  float cone[3] = {0, 0, 0};         // the cone's axis in the voice's frame
  float coneOutsideAttenuation = 0;  // 0: no cone
  float minDistance = 100;           // full loudness up to here
  float maxDistance = 1000;          // silent from here on
  float inverseRange = 0;            // 1 / (max - min), set when the group is added
};

struct SoundRecord {
  uint32_t id = 0;
  uint32_t groupId = 0;
  float priority = 1;
  std::string name;
};

}  // namespace Sfx
