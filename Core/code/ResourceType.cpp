#include "Core/code/ResourceType.h"

#include <cstring>
#include <new>

#include "Core/code/AsciiCase.h"
#include "Core/code/MemRWStream.h"
#include "Core/code/StreamIO.h"

namespace {

// Zero before any static constructor runs, so types may register in any order.
constinit ResourceType* typeList = nullptr;

ResourceTypeRawData rawDataType(".dat");
ResourceTypeStaticRawData staticRawDataType(".sdt");

}  // namespace

ResourceType::ResourceType(const char* extension) : key_(keyFromName(extension)) {
  next_ = typeList;
  typeList = this;
}

ResourceType::~ResourceType() {
  for (ResourceType** link = &typeList; *link != nullptr; link = &(*link)->next_) {
    if (*link == this) {
      *link = next_;
      break;
    }
  }
}

uint32_t ResourceType::keyFromName(const char* name) {
  if (name == nullptr) return 0xFFFFFFFFu;
  const char* dot = std::strrchr(name, '.');
  if (dot == nullptr || dot[1] == '\0') return 0xFFFFFFFFu;
  uint32_t key = 0xFFFFFFFFu;
  for (int i = 0; i < 4 && dot[1 + i] != '\0'; ++i) {
    const char c = asciiLower(dot[1 + i]);
    key = (key & ~(0xFFu << (8 * i))) | uint32_t(uint8_t(c)) << (8 * i);
  }
  return key;
}

ResourceType* ResourceType::find(uint32_t key) {
  for (ResourceType* type = typeList; type != nullptr; type = type->next_) {
    if (type->key_ == key) return type;
  }
  return nullptr;
}

ResourceType* ResourceType::first() { return typeList; }

// A short read is a failed load: the record never holds bytes that were not
// read from the file. Nor is a size the stream cannot give allocated: the
// bytes of a memory stream are used in place only when they are all there.
void* ResourceTypeRawData::load(StreamIO& stream, uint32_t size) {
  auto* memory = dynamic_cast<MemRWStream*>(&stream);
  if (memory != nullptr && memory->getMemoryPointer() != nullptr) {
    if (memory->getSize() - memory->getPosition() < size) return nullptr;
    return new (std::nothrow) RawData{0, static_cast<uint8_t*>(memory->getMemoryPointer()), size};
  }
  uint8_t* bytes = readIntoNewBuffer(stream, size);
  if (bytes == nullptr) return nullptr;
  RawData* record = new (std::nothrow) RawData{1, bytes, size};
  if (record == nullptr) delete[] bytes;
  return record;
}

void ResourceTypeRawData::destroy(void* object) {
  RawData* record = static_cast<RawData*>(object);
  if (record == nullptr) return;
  if (record->owned) delete[] record->bytes;
  delete record;
}
