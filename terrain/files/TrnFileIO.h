#pragma once
// File access for terrain, grid and builder files: over the host's files
// (kinds 0 and 1) or over the resource manager's files by name (kind 3).
// Every operation takes the handle `open` returned.

#include <cstddef>
#include <cstdint>
#include <vector>

class ResourceManager;

// One open file; each implementation keeps its own state behind it.
struct TrnFile {
  virtual ~TrnFile() = default;
};

class TrnFileIO {
 public:
  virtual ~TrnFileIO() = default;
  // mode is a standard open mode ("rb", "wb"); null when the file cannot be opened.
  virtual TrnFile* open(const char* path, const char* mode) = 0;
  virtual size_t read(void* buffer, size_t itemSize, size_t itemCount, TrnFile* file) = 0;
  virtual char* gets(char* buffer, int maximumLength, TrnFile* file) = 0;
  virtual size_t write(const void* buffer, size_t itemSize, size_t itemCount, TrnFile* file) = 0;
  virtual int64_t size(TrnFile* file) = 0;
  // False when a file opened for writing could not be stored whole.
  virtual bool close(TrnFile* file) = 0;
};

enum TrnFileKind : int32_t {
  kTrnFileHost = 0,  // 0 and 1: the host's files
  kTrnFileHostAlso = 1,
  kTrnFileResources = 3,  // the resource manager's files
};

// A new file access of the kind (null for an unknown kind, or for kind 3
// without a resource manager); the caller deletes it.
TrnFileIO* createTrnFileIO(int32_t kind, ResourceManager* resources);

// The whole file, read through the access; false when it cannot be opened
// or read.
bool readWholeTrnFile(TrnFileIO& io, const char* path, std::vector<uint8_t>& bytes);
// Writes the bytes as the whole file; false when it cannot be created or
// written (an access over the host's files then leaves the old file as it was).
bool writeWholeTrnFile(TrnFileIO& io, const char* path, const std::vector<uint8_t>& bytes);
