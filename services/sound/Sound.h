#pragma once
// The sound effects as the rest of the program uses them: free functions on
// the one sound manager, taking a sound id of the built-in table (1 to 36)
// or a voice handle (0: no voice). Without a sound device every play
// function answers 0 and every handle function does nothing.

#include <cstdint>
#include <string>

#include "Core/code/Euler.h"
#include "Core/code/Point.h"
#include "services/sound/SfxManager.h"

namespace Sfx {
class SoundEntity;
}

Sfx::Manager& sfxManager();

inline constexpr uint32_t kSoundTableSize = 37;  // ids 0 (none) to 36
struct SoundTableEntry {
  int group;         // -1 for id 0
  const char* name;  // the file is the name plus ".wav"
};
const SoundTableEntry& sfxSoundTableEntry(uint32_t id);  // id 0's entry for ids out of range

// Where the wave files come from; the start room binds the resource manager.
void sfxSetSoundSource(Sfx::SoundBytesSource source);

bool sfxLoadSoundTable();  // brings the device up and registers the eight groups
void sfxRegisterBuiltInGroups();
void sfxShutdown();
void sfxSetListener(const Point3F& position, const EulerF& angles, const Point3F& velocity);
uint32_t sfxPlay(uint32_t soundId);  // prepared and kept, not started
uint32_t sfxPlayNamed(const std::string& fileName, uint32_t groupId);
uint32_t sfxPlayAt(uint32_t soundId, const Point3F& position);  // started at once
uint32_t sfxRestart(uint32_t handle);
void sfxStop(uint32_t handle);
void sfxRelease(uint32_t* handle);  // the caller's variable is left as it was
bool sfxIsPlaying(uint32_t handle);
void sfxSetVolume(uint32_t handle, float attenuation);  // 0 loud, 1 silent
void sfxSetOneShot(uint32_t handle, bool oneShot);
// The playback rate: scale x the wave's own rate (11025 Hz for a voice whose
// wave gives none), in whole hertz.
void sfxSetFrequencyScale(uint32_t handle, float scale);
void sfxAttachToEntity(uint32_t handle, Sfx::SoundEntity* entity);
void sfxSetPosition(uint32_t handle, const Point3F& position);
// The entity is being released: every voice that follows it stops and goes.
void sfxForgetEntity(Sfx::SoundEntity* entity);
void setSoundAttenuation(float value);
// The attenuation that plays a voice at that level of loudness (1 full,
// 0.5 half the amplitude, -6 dB); 1 (silent) for 0 and below.
float sfxAttenuationOfGain(float gain);
