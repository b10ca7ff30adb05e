#pragma once
// The player's bindings: for each of the 325 actions up to two inputs (a
// device class, press or release flags, modifier keys and a key, button,
// axis or hat direction). Binding an input records it here and adds the
// matching entry to the remap context open for editing, so the map is what
// the controls screen shows and the contexts are what the input system uses.
// The class is exported from the program: the shell keeps a copy of its own.

#include <cstdint>

class PlayerInputMap {
 public:
  static constexpr uint32_t kActionCount = 325;
  static constexpr uint32_t kSlotCount = 2;
  static constexpr uint32_t kBindingCount = kActionCount * kSlotCount;
  static constexpr uint32_t kFileSize = kBindingCount * 16;  // 10,400 bytes
  static constexpr uint32_t kUnbound = 0xFFFFFFFF;           // the key of an empty slot

  PlayerInputMap();  // binds the defaults
  ~PlayerInputMap();
  PlayerInputMap(const PlayerInputMap&) = default;
  PlayerInputMap& operator=(const PlayerInputMap&) = default;

  // Empties the map and binds the defaults (remap contexts 1 to 14).
  void ResetDefaultMappings();
  // Binds an input to an action (id 0xFF100000 + index, or -1 for none);
  // -1 when bound, 0 when refused (the input is already bound and resolve is
  // false). A third binding of an action replaces both.
  int MapEventTo(uint32_t device, uint32_t flags, uint32_t modifiers, uint32_t key,
                 uint32_t actionId, bool store, bool resolve);
  // True and the binding's words when the slot (0 or 1) of a bindable action
  // (0xFF10000B to 0xFF100144) is bound.
  bool GetInputMap(uint32_t actionId, uint32_t slot, uint32_t* device, uint32_t* flags,
                   uint32_t* modifiers, uint32_t* key) const;
  // The 10,400-byte map file. Load replaces the map only with a whole, valid
  // file (the remap contexts are not touched); both report success.
  bool Load(const char* fileName);
  bool Save(const char* fileName) const;

 private:
  void clearBindings();

  uint32_t key_[kBindingCount];
  uint32_t modifiers_[kBindingCount];
  uint32_t flags_[kBindingCount];
  uint32_t device_[kBindingCount];
};

// The program's own map.
PlayerInputMap& gPlayerInputMap();
