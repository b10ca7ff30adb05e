#include "toolbox/bitmaps/TBLZ.h"

#include <algorithm>
#include <cstring>

int64_t TBLZDecode(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize) {
  if (in == nullptr || inSize < 1) return -1;
  size_t at = 1;
  const size_t countBytes = in[0] == 0 ? 1 : in[0] == 1 ? 2 : 4;
  if (inSize < at + countBytes) return -1;
  uint64_t tokens = 0;
  for (size_t i = 0; i < countBytes; ++i) tokens = tokens << 8 | in[at++];
  if (tokens == 0) return 0;
  const uint64_t controlBytes = (tokens + 7) / 8;
  if (controlBytes > inSize - at) return -1;
  const uint8_t* control = in + at;
  size_t data = at + size_t(controlBytes);
  size_t written = 0;
  for (uint64_t token = 0; token < tokens && written < outSize; ++token) {
    bool reference = (control[token / 8] & (0x80 >> (token % 8))) != 0;
    if (!reference) {
      if (data >= inSize) return -1;
      out[written++] = in[data++];
      continue;
    }
    if (inSize - data < 2) return -1;
    uint32_t v = uint32_t(in[data]) << 8 | in[data + 1];
    data += 2;
    size_t distance = (v >> 6) + 1;
    size_t length = std::min<size_t>((v & 63) + kTBLZMinMatch, outSize - written);
    if (distance > written) return -1;
    // Byte by byte: the copy may overlap what it produces.
    for (size_t i = 0; i < length; ++i, ++written) out[written] = out[written - distance];
  }
  return int64_t(written);
}

std::vector<uint8_t> TBLZEncode(const uint8_t* data, size_t size) {
  // Tokens first (control bits and token bytes apart), then the block.
  std::vector<uint8_t> control, tokenBytes;
  uint64_t tokens = 0;
  // The last position of each 3-byte hash, and the chain of earlier ones.
  constexpr size_t kHashSize = 1 << 14;
  constexpr int kChainLimit = 48;
  std::vector<int64_t> head(kHashSize, -1), previous(size);
  auto hashAt = [&](size_t i) {
    return ((uint32_t(data[i]) << 10) ^ (uint32_t(data[i + 1]) << 5) ^ data[i + 2]) &
           (kHashSize - 1);
  };
  auto insert = [&](size_t i) {
    if (i + 2 >= size) return;
    uint32_t h = hashAt(i);
    previous[i] = head[h];
    head[h] = int64_t(i);
  };
  auto addBit = [&](bool bit) {
    if (tokens % 8 == 0) control.push_back(0);
    if (bit) control.back() |= uint8_t(0x80 >> (tokens % 8));
    ++tokens;
  };
  size_t i = 0;
  while (i < size) {
    size_t bestLength = 0, bestDistance = 0;
    if (i + kTBLZMinMatch <= size) {
      int chain = 0;
      for (int64_t candidate = head[hashAt(i)];
           candidate >= 0 && chain < kChainLimit && i - size_t(candidate) <= kTBLZMaxDistance;
           candidate = previous[size_t(candidate)], ++chain) {
        size_t limit = std::min<size_t>(kTBLZMaxMatch, size - i), n = 0;
        while (n < limit && data[size_t(candidate) + n] == data[i + n]) ++n;
        if (n > bestLength) {
          bestLength = n;
          bestDistance = i - size_t(candidate);
        }
      }
    }
    if (bestLength >= kTBLZMinMatch) {
      addBit(true);
      uint32_t v = uint32_t(bestDistance - 1) << 6 | uint32_t(bestLength - kTBLZMinMatch);
      tokenBytes.push_back(uint8_t(v >> 8));
      tokenBytes.push_back(uint8_t(v));
      for (size_t k = 0; k < bestLength; ++k) insert(i + k);
      i += bestLength;
    } else {
      addBit(false);
      tokenBytes.push_back(data[i]);
      insert(i);
      ++i;
    }
  }
  std::vector<uint8_t> out;
  if (tokens < 256) {
    out = {0, uint8_t(tokens)};
  } else if (tokens < 65536) {
    out = {1, uint8_t(tokens >> 8), uint8_t(tokens)};
  } else {
    out = {2, uint8_t(tokens >> 24), uint8_t(tokens >> 16), uint8_t(tokens >> 8), uint8_t(tokens)};
  }
  out.insert(out.end(), control.begin(), control.end());
  out.insert(out.end(), tokenBytes.begin(), tokenBytes.end());
  return out;
}
