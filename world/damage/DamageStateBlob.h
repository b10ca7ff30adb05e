#pragma once
// A damage state as objects hand it around and store it: a block of bytes
// of a known size. On a stream it is its u32 size, then the bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct DamageStateBlob {
  std::unique_ptr<uint8_t[]> bytes;
  uint32_t size = 0;

  static std::unique_ptr<DamageStateBlob> make(uint32_t size);
  static std::unique_ptr<DamageStateBlob> ofFloat(float value);
  bool readFloat(float& out) const;  // false unless the block is 4 bytes

  void writeTo(std::vector<uint8_t>& out) const;
  // From `available` bytes at `in`: null (nothing taken) when the size or
  // the bytes it names do not fit; `used` gets the bytes taken.
  static std::unique_ptr<DamageStateBlob> readFrom(const uint8_t* in, size_t available,
                                                   size_t& used);
};
