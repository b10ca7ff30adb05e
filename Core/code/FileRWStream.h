#pragma once
// Reads and writes a file without a buffer; the volume writer attaches one
// to its volume file.

#include <cstdint>

#include "Core/code/FileStreamBase.h"

class FileRWStream : public FileStreamBase {
 public:
  explicit FileRWStream(bool checkWritable = false);
  FileRWStream(plat::File* file, bool checkWritable);
  // Opens the name for reading and writing.
  FileRWStream(const char* name, bool checkWritable);

  // Read-only: the file must exist. Otherwise an existing file keeps its
  // contents and a missing one is created empty.
  bool open(const char* name, bool readOnly);

  int32_t getCapability(int32_t query) override;
  bool read(uint32_t size, void* buffer) override;
};
