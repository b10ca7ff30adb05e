#pragma once
// What a voice needs of the thing it follows (an entity of the world). The
// entity must call sfxForgetEntity when it is released: its voices stop and
// are freed then, so no voice outlives it.

#include "Core/code/Point.h"

namespace Sfx {

class SoundEntity {
 public:
  virtual Point3F soundPosition() const = 0;
  virtual Point3F soundVelocity() const = 0;
  // The two reference counts an attached voice holds (the first stops at 255).
  virtual void addSoundReference() = 0;
  virtual void releaseSoundReference() = 0;

 protected:
  ~SoundEntity() = default;
};

}  // namespace Sfx
