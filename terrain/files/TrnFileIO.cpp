#include "terrain/files/TrnFileIO.h"

#include "terrain/files/TrnFileIOHost.h"
#include "terrain/files/TrnFileIOResources.h"

TrnFileIO* createTrnFileIO(int32_t kind, ResourceManager* resources) {
  switch (kind) {
    case kTrnFileHost:
    case kTrnFileHostAlso: return new TrnFileIOHost;
    case kTrnFileResources: return resources ? new TrnFileIOResources(*resources) : nullptr;
    default: return nullptr;
  }
}

bool readWholeTrnFile(TrnFileIO& io, const char* path, std::vector<uint8_t>& bytes) {
  TrnFile* file = io.open(path, "rb");
  if (!file) return false;
  int64_t length = io.size(file);
  bool ok = length >= 0;
  if (ok) {
    bytes.assign(size_t(length), 0);
    // Both kinds count whole items of one byte.
    ok = length == 0 || io.read(bytes.data(), 1, bytes.size(), file) == bytes.size();
  }
  io.close(file);
  return ok;
}

bool writeWholeTrnFile(TrnFileIO& io, const char* path, const std::vector<uint8_t>& bytes) {
  TrnFile* file = io.open(path, "wb");
  if (!file) return false;
  bool ok = bytes.empty() || io.write(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return io.close(file) && ok;
}
