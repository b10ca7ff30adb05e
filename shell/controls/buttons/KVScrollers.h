#pragma once
// Controls dragged along one axis: the vertical scroll thumb (type 14),
// which moves the top rows of up to three linked lists, and the horizontal
// slider (type 16) with its value in percent.

#include <cstdint>

#include "toolbox/iface/TBIButton.h"

inline constexpr uint16_t kKVThumbType = 14;
inline constexpr uint16_t kKVSliderType = 16;
inline constexpr int32_t kKVDragSound = 3010;

class KVScrollThumb : public TBIButton {
 public:
  static constexpr int32_t kMaxLinks = 3;
  KVScrollThumb(TBInterface* owner, uint16_t type, TBFile* stream);
  void Draw() override;
  uint32_t Process(uint32_t input) override;
  bool Save(TBFile* stream) override;

  int32_t topY = 0, travel = 0, targetY = 0;
  uint32_t links[kMaxLinks] = {};  // the lists' ids
  int32_t linkCount = 0;
  int32_t sound = kKVDragSound;
};

class KVSlider : public TBIButton {
 public:
  KVSlider(TBInterface* owner, uint16_t type, TBFile* stream);
  void Draw() override;
  uint32_t Process(uint32_t input) override;
  bool Save(TBFile* stream) override;

  int32_t leftX = 0, travel = 0, targetX = 0;
  int32_t sound = kKVDragSound;
};

// Operations by control id.
int32_t KVThumbLink(uint32_t thumbId, uint32_t listId);  // the link's index, or -1
void KVThumbUnlinkAll(uint32_t id);
int32_t KVThumbSync(uint32_t id);  // the target y, 0 for no thumb or no link
void KVSliderSetPercent(uint32_t id, int32_t percent);
int32_t KVSliderGetPercent(uint32_t id);  // -1 for no slider
