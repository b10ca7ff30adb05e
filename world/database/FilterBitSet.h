#pragma once
// A small set of values 0..n-1 (n at most 128) used as a search filter. An
// empty set stands for every value.

#include <cstdint>
#include <cstring>

class FilterBitSet {
 public:
  static constexpr uint8_t kEnd = 255;  // iteration is over; remove(kEnd) clears all

  explicit FilterBitSet(uint32_t valueCount) : valueCount_(uint8_t(valueCount)) {}

  void set(uint32_t i) {
    if (i >= valueCount_) return;
    bits_[i / 8] |= uint8_t(1u << (i % 8));
    isEmpty_ = false;
  }
  void remove(uint32_t i);
  void clear() {
    std::memset(bits_, 0, sizeof bits_);
    isEmpty_ = true;
    cursor_ = 0;
  }
  bool isEmpty() const { return isEmpty_; }
  bool contains(uint32_t i) const {
    return i < valueCount_ && (bits_[i / 8] & (1u << (i % 8))) != 0;
  }

  // Iteration: restart, then next() until kEnd. An empty set gives every value.
  void rewind(uint32_t at = 0) { cursor_ = at; }
  uint32_t next();

 private:
  uint32_t cursor_ = 0;
  bool isEmpty_ = true;
  uint8_t bits_[16] = {};
  uint8_t valueCount_;
};
