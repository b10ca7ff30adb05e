#pragma once
// Run-length decoder: delivers the bytes of the code read from another
// stream. The code has no length: the user reads as many bytes as it knows.

#include <cstdint>

#include "Core/code/StreamIO.h"

class RLERStream : public StreamIO {
 public:
  RLERStream();
  explicit RLERStream(StreamIO* source);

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
  bool failFromSource();
  void restart();

  StreamIO* source_ = nullptr;
  uint8_t value_ = 0;
  int32_t runRemaining_ = 0;
  int32_t literalRemaining_ = 0;
  uint32_t position_ = 0;
};
