#pragma once
// Writes a file: opening creates it or empties an existing one.

#include <cstdint>

#include "Core/code/FileStreamBase.h"

class FileWStream : public FileStreamBase {
 public:
  // checkWritable asks for the writable-folder test, which passes every name
  // while no list of writable folders is set (none is, in this program).
  explicit FileWStream(bool checkWritable = false);
  FileWStream(plat::File* file, bool checkWritable);
  FileWStream(const char* name, bool checkWritable);

  bool open(const char* name);

  int32_t getCapability(int32_t query) override;
  bool read(uint32_t size, void* buffer) override;
};
