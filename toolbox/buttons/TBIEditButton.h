#pragma once
// The edit button's record: an edit style and the text and background
// colours after the common record.

#include "toolbox/iface/TBIButton.h"

class TBIEditButton : public TBIButton {
 public:
  TBIEditButton(TBInterface* owner, uint16_t type, TBFile* stream);
  // The common record with the reverse flag 0, then style and colours.
  bool Save(TBFile* stream) override;

  static constexpr uint32_t kReadOnly = 0x800;

  uint32_t style = 0;
  uint32_t textColour = 0, backgroundColour = 0;
};
