#pragma once
// Reads and writes a block of memory that somebody else owns.

#include <cstdint>

#include "Core/code/StreamIO.h"

class MemRWStream : public StreamIO {
 public:
  MemRWStream();
  MemRWStream(uint32_t size, void* memory);
  ~MemRWStream() override;

  void attach(uint32_t size, void* memory);
  // Memory that must not be written (a read-only file image): writes fail
  // as an illegal operation.
  void attachReadOnly(uint32_t size, const void* memory);
  uint32_t getSize() const { return uint32_t(end_ - base_); }

  uint32_t getPosition() override;
  bool setPosition(uint32_t position) override;
  int32_t getCapability(int32_t query) override;
  bool flush() override;
  bool write(uint32_t size, const void* data) override;
  bool read(uint32_t size, void* buffer) override;
  void* getMemoryPointer() override;
  void close() override;

 private:
  bool fail(bool isWrite);

  uint8_t* base_ = nullptr;
  uint8_t* end_ = nullptr;
  uint8_t* cursor_ = nullptr;
  bool attached_ = false;
  bool readOnly_ = false;
};
