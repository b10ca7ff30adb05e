#pragma once
// A picture frame (type 15) whose bitmap the screen chooses at run time.

#include <cstdint>

#include "toolbox/iface/TBIButton.h"

class TBBitmap;

inline constexpr uint16_t kKVBitmapType = 15;

class KVBitmapControl : public TBIButton {
 public:
  KVBitmapControl(TBInterface* owner, uint16_t type, TBFile* stream);
  ~KVBitmapControl() override;
  void Draw() override;

  TBBitmap* bitmap = nullptr;
};

// False when the file does not exist or the id is no bitmap control; the
// control is left empty then.
bool KVBitmapSetFile(uint32_t id, const char* fileName);
void KVBitmapRelease(uint32_t id);
