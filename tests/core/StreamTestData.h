#pragma once
// Inputs for the coder tests: text-like, 8-bit-image-like and random bytes,
// the same for a given seed.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace streamtest {

std::vector<uint8_t> textBytes(size_t size, uint32_t seed = 1);
std::vector<uint8_t> imageBytes(size_t size, uint32_t seed = 1);  // 256 pixels a row
std::vector<uint8_t> randomBytes(size_t size, uint32_t seed = 1);
// Text, image and random pieces one after another.
std::vector<uint8_t> mixedBytes(size_t size, uint32_t seed = 1);

}  // namespace streamtest

#include "Core/code/StreamIO.h"

namespace streamtest {

// A stream over a growing byte vector: writes overwrite or extend it; it can
// be told to refuse seeks (a sequential parent) or to take only so many bytes.
class GrowingStream : public StreamIO {
 public:
  explicit GrowingStream(bool seekable = true, size_t limit = SIZE_MAX)
      : seekable_(seekable), limit_(limit) {}

  std::vector<uint8_t> bytes;

  uint32_t getPosition() override { return uint32_t(cursor_); }
  bool setPosition(uint32_t position) override;
  int32_t getCapability(int32_t query) override;
  bool write(uint32_t size, const void* data) override;
  bool read(uint32_t size, void* buffer) override;

 private:
  bool seekable_;
  size_t limit_;
  size_t cursor_ = 0;
};

// Codes `input` with a fresh LZH or run-length writer in pieces of `piece`
// bytes (0: one write), flushed.
std::vector<uint8_t> lzhEncode(const std::vector<uint8_t>& input, size_t piece = 0);
std::vector<uint8_t> rleEncode(const std::vector<uint8_t>& input, size_t piece = 0);
// Decodes `size` bytes; false when a read failed.
bool lzhDecode(const std::vector<uint8_t>& code, size_t size, std::vector<uint8_t>* out);
bool rleDecode(const std::vector<uint8_t>& code, size_t size, std::vector<uint8_t>* out);

}  // namespace streamtest
