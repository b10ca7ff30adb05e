#include "app/rooms/GameResources.h"

#include "Core/code/ResourceStream.h"

ResourceManager& gameResources() {
  static ResourceManager manager;
  return manager;
}

void openSlotVolumes() {
  for (const SlotVolume& volume : kSlotVolumes)
    ResourceStream::openVolume(volume.slot, volume.name);
}

void addGameVolumes() {
  ResourceManager& manager = gameResources();
  manager.setSearchPath(kGameSearchPath);
  for (const char* name : kGameVolumes) manager.addVolume(name);
}

void removeGameVolumes() {
  for (const char* name : kGameVolumes) gameResources().removeVolume(name);
}

Sfx::SoundBytesSource gameResourceSoundSource() {
  return [](const std::string& fileName) {
    Sfx::SoundBytes bytes;
    ResourceManager& manager = gameResources();
    ResourceObject* resource = manager.find(fileName.c_str());
    const uint8_t* data = resource ? manager.getResourceMemory(fileName.c_str()) : nullptr;
    if (data == nullptr) return bytes;
    bytes.data = data;
    bytes.size = resource->size;
    return bytes;
  };
}
