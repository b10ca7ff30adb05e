#pragma once
// File access over the host's files. A file opened for reading is read whole
// at open; one opened for writing is collected in memory and stored at close
// by an atomic replacement, so a failed write leaves the old file intact.

#include "terrain/files/TrnFileIO.h"

class TrnFileIOHost final : public TrnFileIO {
 public:
  TrnFile* open(const char* path, const char* mode) override;
  size_t read(void* buffer, size_t itemSize, size_t itemCount, TrnFile* file) override;
  char* gets(char* buffer, int maximumLength, TrnFile* file) override;
  size_t write(const void* buffer, size_t itemSize, size_t itemCount, TrnFile* file) override;
  int64_t size(TrnFile* file) override;
  bool close(TrnFile* file) override;
};
