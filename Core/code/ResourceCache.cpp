#include "Core/code/ResourceCache.h"

#include <cstring>

#include "Core/code/AsciiCase.h"
#include "Core/code/Persistent.h"
#include "Core/code/ResourceStream.h"
#include "Core/code/SimpleVector.h"
#include "platform/Clock.h"

namespace {

using Entry = ResourceCache::Entry;

struct Loader {
  ResourceCache::LoadFunction load;
  ResourceCache::DestroyFunction destroy;
};

void* loadPersistent(StreamIO& stream) {
  int32_t error = 0;
  return Persistent::Base::load(stream, &error);
}

void destroyPersistent(void* object) { delete static_cast<Persistent::Base*>(object); }

struct CacheState {
  SimpleVector<Entry> lists[4] = {SimpleVector<Entry>(5), SimpleVector<Entry>(5),
                                  SimpleVector<Entry>(5), SimpleVector<Entry>(5)};
  Loader loaders[5] = {{nullptr, nullptr},
                       {loadPersistent, destroyPersistent},
                       {loadPersistent, destroyPersistent},
                       {nullptr, nullptr},
                       {nullptr, nullptr}};
  uint32_t loaded = 0;
};

CacheState& cache() {
  static CacheState state;
  return state;
}

// Ignoring case; a non-empty name sorts before an empty one.
int compareNames(const char* a, const char* b) {
  if (*a == '\0' || *b == '\0') return (*a == '\0') - (*b == '\0');
  return compareIgnoringCase(a, b);
}

const char* baseName(const char* name) {
  const char* slash = std::strrchr(name, '\\');
  return slash != nullptr ? slash + 1 : name;
}

bool extensionIs(const char* name, const char* extension) {
  const char* dot = std::strrchr(name, '.');
  if (dot == nullptr) return false;
  for (int i = 0; i < 3; ++i) {
    if (asciiLower(dot[1 + i]) != extension[i]) return false;
  }
  return true;
}

SimpleVector<Entry>& listFor(const char* base) {
  CacheState& c = cache();
  if (extensionIs(base, "qzs")) return c.lists[0];
  if (extensionIs(base, "qml")) return c.lists[1];
  if (extensionIs(base, "wav")) return c.lists[2];
  return c.lists[3];
}

// The index of the entry with that name, or where it belongs (after the last
// entry that sorts before it) with *found false.
std::ptrdiff_t search(SimpleVector<Entry>& list, const char* base, bool* found) {
  std::ptrdiff_t low = 0, high = list.count();
  while (low < high) {
    const std::ptrdiff_t middle = (low + high) / 2;
    if (compareNames(list.at(middle)->name, base) < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  *found = low < list.count() && compareNames(list.at(low)->name, base) == 0;
  return low;
}

Entry* lookup(const char* name) {
  if (name == nullptr) return nullptr;
  const char* base = baseName(name);
  SimpleVector<Entry>& list = listFor(base);
  bool found = false;
  const std::ptrdiff_t i = search(list, base, &found);
  return found ? list.at(i) : nullptr;
}

bool insert(uint32_t loadType, const char* base, void* object) {
  if (std::strlen(base) > ResourceCache::kMaxName) return false;
  SimpleVector<Entry>& list = listFor(base);
  bool found = false;
  const std::ptrdiff_t at = search(list, base, &found);
  if (!list.increment()) return false;
  std::memmove(static_cast<void*>(list.at(at) + 1), list.at(at),
               size_t(list.count() - 1 - at) * sizeof(Entry));
  Entry* e = list.at(at);
  *e = Entry{object, {}, 1, loadType, 0, 0};
  std::memcpy(e->name, base, std::strlen(base) + 1);
  return true;
}

void destroy(const Entry& e) {
  if (e.loadType < 1 || e.loadType > 4) return;
  const Loader& loader = cache().loaders[e.loadType];
  if (loader.destroy != nullptr && e.object != nullptr) loader.destroy(e.object);
}

// Unloads the entry at i when its load type is known; false otherwise.
bool unload(SimpleVector<Entry>& list, std::ptrdiff_t i) {
  const Entry e = *list.at(i);
  if (e.loadType < 1 || e.loadType > 4) return false;
  destroy(e);
  if (cache().loaded > 0) --cache().loaded;
  list.erase(i);
  return true;
}

void* loadFile(uint32_t loadType, const char* fileName) {
  const Loader& loader = cache().loaders[loadType];
  if (loader.load == nullptr) return nullptr;
  ResourceStream stream;
  if (!stream.openFile(fileName)) return nullptr;
  void* object = loader.load(stream);
  stream.close();
  return object;
}

}  // namespace

void ResourceCache::setLoader(uint32_t loadType, LoadFunction load, DestroyFunction destroyFn) {
  if (loadType >= 1 && loadType <= 4) cache().loaders[loadType] = {load, destroyFn};
}

void* ResourceCache::acquire(uint32_t loadType, const char* name) {
  if (name == nullptr || loadType < 1 || loadType > 4) return nullptr;
  const char* base = baseName(name);
  if (std::strlen(base) > kMaxName) return nullptr;  // never cut into another name
  if (Entry* e = lookup(base)) {
    e->expiryPending = 0;
    ++e->referenceCount;
    return e->object;
  }
  char opened[kMaxName + 1];
  std::memcpy(opened, base, std::strlen(base) + 1);
  void* object = loadFile(loadType, opened);
  // A missing material list of the "03" set falls back to the "00" set, in
  // the seventh and eighth characters of names long enough to have them.
  if (object == nullptr && loadType == MaterialList && std::strncmp(opened, "03", 2) == 0 &&
      std::strlen(opened) >= 8) {
    opened[6] = '0';
    opened[7] = '0';
    if (Entry* e = lookup(opened)) {
      e->expiryPending = 0;
      ++e->referenceCount;
      return e->object;
    }
    object = loadFile(loadType, opened);
  }
  if (object == nullptr) return nullptr;
  ++cache().loaded;  // only what was loaded counts
  if (!insert(loadType, opened, object)) {
    destroy(Entry{object, {}, 0, loadType, 0, 0});
    --cache().loaded;
    return nullptr;
  }
  return object;
}

void* ResourceCache::get(const char* name, bool addReference) {
  Entry* e = lookup(name);
  if (e == nullptr) return nullptr;
  if (addReference) {
    ++e->referenceCount;
    e->expiryPending = 0;
  }
  return e->object;
}

ResourceCache::Entry* ResourceCache::find(const char* name) { return lookup(name); }

bool ResourceCache::add(uint32_t loadType, const char* name, void* object) {
  return name != nullptr && insert(loadType, baseName(name), object);
}

void* ResourceCache::release(const char* name) {
  if (name == nullptr) return nullptr;
  const char* base = baseName(name);
  SimpleVector<Entry>& list = listFor(base);
  bool found = false;
  const std::ptrdiff_t i = search(list, base, &found);
  if (!found) return nullptr;
  Entry* e = list.at(i);
  if (e->referenceCount > 0) --e->referenceCount;
  if (e->referenceCount > 0) return nullptr;
  void* object = e->object;
  if (e->loadType >= 1 && e->loadType <= 4 && cache().loaded > 0) --cache().loaded;
  list.erase(i);
  return object;
}

void ResourceCache::releaseDeferred(const char* name) {
  Entry* e = lookup(name);
  if (e == nullptr) return;
  if (e->referenceCount > 0) --e->referenceCount;
  if (e->referenceCount == 0) {
    e->expiry = plat::tickMs() + kDeferMs;
    e->expiryPending = 1;
  }
}

// Expiry times compare across a wrap of the tick.
void ResourceCache::purgeExpired() {
  const uint32_t now = plat::tickMs();
  for (SimpleVector<Entry>& list : cache().lists) {
    for (std::ptrdiff_t i = 0; i < list.count();) {
      const Entry* e = list.at(i);
      if (e->expiryPending && plat::tickDiff(e->expiry, now) < 0 && unload(list, i)) continue;
      ++i;
    }
  }
}

void ResourceCache::flush() {
  for (SimpleVector<Entry>& list : cache().lists) {
    for (std::ptrdiff_t i = list.count() - 1; i >= 0; --i) unload(list, i);
  }
}

uint32_t ResourceCache::loadedCount() { return cache().loaded; }

uint32_t ResourceCache::entryCount() {
  uint32_t n = 0;
  for (SimpleVector<Entry>& list : cache().lists) n += uint32_t(list.count());
  return n;
}
