#pragma once
// Reads and writes a file without a buffer; the volume writer attaches one
// to its volume file.

#include <cstdint>

#include "Core/code/StreamIO.h"
#include "platform/File.h"

class FileRWStream : public StreamIO {
public:
  explicit FileRWStream(bool checkWritable = false);
  FileRWStream(plat::File* file, bool checkWritable);
  // Opens the name for reading and writing.
  FileRWStream(const char* name, bool checkWritable);
  ~FileRWStream() override;

  // Read-only: the file must exist. Otherwise an existing file keeps its
  // contents and a missing one is created empty.
  bool open(const char* name, bool readOnly);
  void attach(plat::File* file);
  uint32_t getSize();
  bool checksWritable() const { return checkWritable_; }

  uint32_t getPosition() override;
  bool setPosition(uint32_t position) override;
  int32_t getCapability(int32_t query) override;
  bool flush() override;
  bool write(uint32_t size, const void* data) override;
  bool read(uint32_t size, void* buffer) override;
  void close() override;

private:
  bool failFromFile();

  plat::File ownFile_;
  plat::File* file_ = nullptr;
  bool ownsFile_ = false;
  bool checkWritable_ = false;
};
