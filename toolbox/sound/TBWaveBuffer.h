#pragma once
// A platform sound buffer holding the PCM of a wave image (TBWave.h), as
// the devices that play whole waves from memory make them.

#include <cstdint>
#include <memory>

#include "platform/Audio.h"

// The buffer, written and not yet playing; null when there is no image, its
// header is no playable one, it holds no samples, or the device cannot make
// or fill the buffer. pcmBytes, when given, receives the samples' size.
std::unique_ptr<plat::AudioBuffer> TBMakeWaveBuffer(plat::AudioDevice& device, const uint8_t* image,
                                                    uint32_t* pcmBytes = nullptr);
