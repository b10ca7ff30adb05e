#pragma once
// File access over the resource manager: a file is found by its name alone
// (the directory is dropped) in the open volumes and search folders, and read
// from the bytes the manager holds. Writing and reading lines are not
// supported.

#include "terrain/files/TrnFileIO.h"

class TrnFileIOResources final : public TrnFileIO {
 public:
  explicit TrnFileIOResources(ResourceManager& resources) : resources_(resources) {}

  TrnFile* open(const char* path, const char* mode) override;
  size_t read(void* buffer, size_t itemSize, size_t itemCount, TrnFile* file) override;
  char* gets(char*, int, TrnFile*) override { return nullptr; }
  size_t write(const void*, size_t, size_t, TrnFile*) override { return 0; }
  int64_t size(TrnFile* file) override;
  bool close(TrnFile* file) override;

 private:
  ResourceManager& resources_;
};
