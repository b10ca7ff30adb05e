#include "terrain/files/TrnFileIOResources.h"

#include <cstring>
#include <string>

#include "Core/code/ResourceManager.h"

namespace {

struct ResourceFile final : TrnFile {
  const uint8_t* data = nullptr;  // the manager's
  size_t cursor = 0;
  size_t size = 0;
  std::string name;
};

ResourceFile* cast(TrnFile* file) { return static_cast<ResourceFile*>(file); }

}  // namespace

TrnFile* TrnFileIOResources::open(const char* path, const char* /*mode*/) {
  if (!path) return nullptr;
  const char* name = path;
  for (const char* at = path; *at; ++at)
    if (*at == '\\' || *at == '/' || *at == ':') name = at + 1;
  ResourceObject* resource = resources_.find(name);
  if (!resource) return nullptr;
  const uint8_t* data = resources_.getResourceMemory(name);
  if (!data && resource->size != 0) return nullptr;
  auto* file = new ResourceFile;
  file->data = data;
  file->size = resource->size;
  file->name = name;
  return file;
}

size_t TrnFileIOResources::read(void* buffer, size_t itemSize, size_t itemCount, TrnFile* handle) {
  ResourceFile* file = cast(handle);
  if (!file) return 0;
  size_t bytes = std::min(itemSize * itemCount, file->size - file->cursor);
  if (bytes) std::memcpy(buffer, file->data + file->cursor, bytes);
  file->cursor += bytes;
  return bytes;  // a byte count, unlike the host's item count
}

int64_t TrnFileIOResources::size(TrnFile* handle) {
  ResourceFile* file = cast(handle);
  return file ? int64_t(file->size) : 0;
}

bool TrnFileIOResources::close(TrnFile* handle) {
  ResourceFile* file = cast(handle);
  delete file;
  return true;
}
