#include "toolbox/files/TBVolumeFormat.h"

#include <cstring>

uint32_t TBVolumeHashName(const char* name, const TBVolumeHashKeys& keys, char* hashedName) {
  unsigned char buffer[kTBVolumeHashedNameMax + 1] = {};
  uint16_t x = 0, s = 0;
  size_t i = 0;
  for (const char* p = name ? name : ""; *p && i < kTBVolumeHashedNameMax; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    if (c == '\\' || c == '/' || c == ':' || c == '|') {
      std::memset(buffer, 0, sizeof buffer);
      x = s = 0;
      i = 0;
      continue;
    }
    buffer[i] = c;
    s = static_cast<uint16_t>(s + keys.weights[i] * c);
    x = static_cast<uint16_t>(x ^ c);
    ++i;
  }
  const uint32_t key =
      uint32_t(buffer[keys.keyPositions[0]]) << 24 | uint32_t(buffer[keys.keyPositions[1]]) << 16 |
      uint32_t(buffer[keys.keyPositions[2]]) << 8 | uint32_t(buffer[keys.keyPositions[3]]);
  const int16_t product = static_cast<int16_t>(static_cast<uint16_t>(x * s));
  if (hashedName) std::memcpy(hashedName, buffer, sizeof buffer);
  return static_cast<uint32_t>(static_cast<int32_t>(product)) + key;
}
