#pragma once
// Reads a file through a 2,048-byte read-ahead buffer; reads of 1,024 bytes
// or more with an empty buffer go straight to the file. Positions and sizes
// are 32-bit.

#include <cstdint>

#include "Core/code/FileStreamBase.h"

class FileRStream : public FileStreamBase {
 public:
  FileRStream();
  // Reads through a file that somebody else opened and will close.
  explicit FileRStream(plat::File* file);
  explicit FileRStream(const char* name);
  ~FileRStream() override;

  bool open(const char* name);
  void attach(plat::File* file);

  uint32_t getPosition() override;
  bool setPosition(uint32_t position) override;
  int32_t getCapability(int32_t query) override;
  bool flush() override;
  bool write(uint32_t size, const void* data) override;
  bool read(uint32_t size, void* buffer) override;
  void close() override;

 private:
  static constexpr int32_t kBufferSize = 2048;

  void emptyBuffer() { bufferStart_ = -1; }

  uint8_t buffer_[kBufferSize];
  int32_t bufferStart_ = -1;
  int32_t bufferEnd_ = -1;
  int32_t current_ = 0;
};
