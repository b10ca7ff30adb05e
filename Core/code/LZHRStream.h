#pragma once
// LZH decompressor: delivers the bytes of an LZH code read from another
// stream. The code has no length: the user reads as many bytes as it knows.

#include <cstdint>
#include <memory>

#include "Core/code/LZHCoder.h"
#include "Core/code/StreamIO.h"

class LZHRStream : public StreamIO {
 public:
  LZHRStream();
  explicit LZHRStream(StreamIO* source);
  ~LZHRStream() override;

  void attach(StreamIO* source);

  uint32_t getPosition() override;
  // Backwards: decodes again from the source's position 0.
  bool setPosition(uint32_t position) override;
  int32_t getCapability(int32_t query) override;
  bool flush() override;
  bool write(uint32_t size, const void* data) override;
  bool read(uint32_t size, void* buffer) override;
  void close() override;

 private:
  static constexpr int N = LZHCoder::kWindowSize;

  void restart();
  bool failAtInputEnd();

  StreamIO* source_ = nullptr;
  std::unique_ptr<LZHCoder> coder_;
  std::unique_ptr<uint8_t[]> window_;
  int copyStart_ = 0;
  int copyLength_ = 0;
  int copyIndex_ = 0;
  int r_ = 0;
  uint32_t position_ = 0;
};
