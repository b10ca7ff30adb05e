#pragma once
// The bytes of a file from its current place to its end (for a chunk just
// found: its data and what follows), for readers that parse from memory.

#include <cstdint>
#include <vector>

#include "toolbox/files/TBFile.h"

inline bool TBReadToEnd(TBFile& file, std::vector<uint8_t>* out) {
  const int32_t here = file.Tell();
  file.Seek(0, 2);
  const int32_t end = file.Tell();
  file.Seek(here, 0);
  if (here < 0 || end < here) return false;
  out->resize(size_t(end - here));
  return file.Read(out->data(), uint32_t(out->size())) == out->size();
}
