#pragma once
// Sound files taken from a resource volume ("data\simsound.vol"), for as
// long as the resource manager does not hand them out itself.

#include <string>

#include "services/sound/SfxWave.h"

namespace Sfx {

// Each request reads the member of that name (ignoring case) into memory;
// size 0 when the volume or the member is missing.
SoundBytesSource soundVolumeSource(std::string volumePath);

}  // namespace Sfx
