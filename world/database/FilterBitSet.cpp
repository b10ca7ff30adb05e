#include "world/database/FilterBitSet.h"

void FilterBitSet::remove(uint32_t i) {
  if (i == kEnd) {
    std::memset(bits_, 0, sizeof bits_);
    isEmpty_ = true;
    return;
  }
  if (i >= valueCount_) return;
  bits_[i / 8] &= uint8_t(~(1u << (i % 8)));
  isEmpty_ = true;
  for (uint8_t b : bits_) {
    if (b != 0) isEmpty_ = false;
  }
}

uint32_t FilterBitSet::next() {
  const uint32_t limit = valueCount_;
  if (cursor_ >= limit) return kEnd;
  if (isEmpty_) return cursor_++;
  while (cursor_ < limit) {
    if (cursor_ % 8 == 0 && bits_[cursor_ / 8] == 0) {
      cursor_ += 8;  // a whole empty byte
      continue;
    }
    const uint32_t i = cursor_++;
    if (bits_[i / 8] & (1u << (i % 8))) return i;
  }
  return kEnd;
}
