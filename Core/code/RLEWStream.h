#pragma once
// Run-length coder: a filter that codes the bytes written to it into another
// stream. Control byte 0x01-0x7F: that many literal bytes follow; 0x83-0xFF:
// the next byte repeated (c & 0x7F) times.

#include <cstdint>

#include "Core/code/StreamIO.h"

class RLEWStream : public StreamIO {
 public:
  RLEWStream();
  explicit RLEWStream(StreamIO* destination);
  ~RLEWStream() override;

  void attach(StreamIO* destination);

  uint32_t getPosition() override;
  bool setPosition(uint32_t position) override;
  int32_t getCapability(int32_t query) override;
  // Writes every pending packet; a second flush adds nothing.
  bool flush() override;
  bool write(uint32_t size, const void* data) override;
  bool read(uint32_t size, void* buffer) override;
  void close() override;

 private:
  bool emitRun();
  bool writeLiterals();
  bool writeToDestination(uint32_t size, const void* data);

  StreamIO* destination_ = nullptr;
  uint8_t value_ = 0;
  int32_t run_ = 0;
  int32_t literalCount_ = 0;
  uint8_t packet_[128];  // packet_[0] takes the count byte, the literals follow
  uint32_t position_ = 0;
};
