#pragma once
// The shell's own push buttons, each playing its sequence against the
// mouse: the first frame rests, the next ones highlight and press. A
// rollover (type 17) acts on release after its press animation, a toggle
// (11, or 12 that only a click switches on) keeps a state, and the repeat
// button (13) fires while it is held.

#include <cstdint>

#include "toolbox/buttons/TBIPushButton.h"

inline constexpr uint16_t kKVToggleType = 11;
inline constexpr uint16_t kKVRadioToggleType = 12;
inline constexpr uint16_t kKVRepeatType = 13;
inline constexpr uint16_t kKVRolloverType = 17;

inline constexpr int32_t kKVOverSound = 3005, kKVPressSound = 3001, kKVReleaseSound = 3002;
inline constexpr int32_t kKVToggleSound = 3009;

class KVRollover : public TBIButton {
 public:
  KVRollover(TBInterface* owner, uint16_t type, TBFile* stream);
  uint32_t Process(uint32_t input) override;
  bool Save(TBFile* stream) override;

  bool overLatch = false;
  int32_t overSound = kKVOverSound, pressSound = kKVPressSound, releaseSound = kKVReleaseSound;
};

class KVRolloverToggle : public TBIButton {
 public:
  KVRolloverToggle(TBInterface* owner, uint16_t type, TBFile* stream);
  uint32_t Process(uint32_t input) override;
  bool Save(TBFile* stream) override;

  int32_t state = 0;
  bool overLatch = false;
  int32_t overSound = kKVOverSound, onSound = kKVToggleSound, offSound = kKVToggleSound;
};

class KVRollRepeat : public TBIPushButton {
 public:
  KVRollRepeat(TBInterface* owner, uint16_t type, TBFile* stream);
  uint32_t Process(uint32_t input) override;
  bool Save(TBFile* stream) override;

  uint32_t interval = 100, firstDelay = 0;
  uint32_t lastFire = 0;
  bool repeating = false, overLatch = false;
  int32_t overSound = kKVOverSound, pressSound = kKVPressSound, releaseSound = kKVReleaseSound;
  int32_t repeatSound = -1;
};

// Toggles by control id: any interface button takes the state; 0 for none.
void KVToggleSet(uint32_t id, int32_t on);
int32_t KVToggleGet(uint32_t id);

// Shared by the shell's buttons.
void KVPlaySound(int32_t sound);
bool KVAnyButtonDown();
bool KVLeftPressed();
