#pragma once
// Writes a file: opening creates it or empties an existing one.

#include <cstdint>

#include "Core/code/StreamIO.h"
#include "platform/File.h"

class FileWStream : public StreamIO {
public:
  // checkWritable asks for the writable-folder test, which passes every name
  // while no list of writable folders is set (none is, in this program).
  explicit FileWStream(bool checkWritable = false);
  FileWStream(plat::File* file, bool checkWritable);
  FileWStream(const char* name, bool checkWritable);
  ~FileWStream() override;

  bool open(const char* name);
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
