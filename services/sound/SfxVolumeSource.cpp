/*
 * Makes a function that loads sound files by name from one volume, handing back their bytes, or an
 * empty SoundBytes on failure.
 */
#include "services/sound/SfxVolumeSource.h"

#include <memory>
#include <mutex>

#include "Core/code/VolumeRStream.h"
#include "platform/Path.h"

namespace Sfx {

namespace {

struct SharedVolume {
  std::mutex lock;  // the worker and the main thread both load voices
  VolumeRStream volume;
  bool opened = false;
};

}  // namespace

// Copies of the returned function share one volume and its lock. The volume is opened on the first
// request, and tried again on each later one until that succeeds.
SoundBytesSource soundVolumeSource(std::string volumePath) {
  auto shared = std::make_shared<SharedVolume>();
  return [shared, path = std::move(volumePath)](const std::string& fileName) {
    std::lock_guard<std::mutex> hold(shared->lock);
    if (!shared->opened) shared->opened = shared->volume.open(plat::resolvePath(path).c_str());
    if (!shared->opened) return SoundBytes{};
    int32_t size = shared->volume.getItemSizeName(fileName.c_str());
    if (size <= 0 || !shared->volume.openItemName(fileName.c_str(), false)) return SoundBytes{};
    auto bytes = std::make_shared<std::string>(static_cast<size_t>(size), '\0');
    bool read = shared->volume.read(static_cast<uint32_t>(size), bytes->data());
    shared->volume.close();
    return read ? soundBytesOf(std::move(bytes)) : SoundBytes{};
  };
}

}  // namespace Sfx
