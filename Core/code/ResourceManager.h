#pragma once
// The resource manager: an index of every data file by name, loose in the
// search folders or a member of a PVOL volume, and the loaded object of each
// under a lock count. A file is loaded by its first lock through the
// ResourceType of its extension, stays loaded after its last unlock and is
// destroyed with the manager.
//
// Names are "file" or "folder\file", the folder relative to a search root
// (or inside a volume); letter case does not matter. Main thread only.

#include <cstddef>
#include <cstdint>

#include "platform/MappedFile.h"

class NameMatchList;
class ResourceManager;
class ResourceType;

struct ResourceVolume {
  ResourceVolume* next = nullptr;
  const char* folder = nullptr;  // pooled
  const char* directoryId = nullptr;
  const char* fileId = nullptr;
  int32_t referenceCount = 0;
  plat::MappedFile image;  // mapped by the first getResourceMemory of a member
  uint32_t fileSize = 0;
};

struct ResourceObject {
  enum Flags : uint32_t {
    VolumeMember = 1,
    LooseFile = 2,
    Marked = 4,  // to be removed once unloaded
    RunLengthMember = 8,
    LZHMember = 16,
  };

  ResourceObject* unlockedNext = nullptr;
  ResourceObject* unlockedPrevious = nullptr;
  ResourceObject* chainNext = nullptr;
  ResourceObject* allNext = nullptr;
  ResourceObject* allPrevious = nullptr;
  void* object = nullptr;
  uint8_t* bytes = nullptr;  // from getResourceMemory
  bool bytesOwned = false;
  uint32_t flags = 0;
  ResourceVolume* volume = nullptr;
  const char* directoryId = nullptr;  // pooled strings: the identity stands for the text
  const char* fileId = nullptr;
  const char* path = nullptr;      // the folder the bytes lie in
  const char* fileName = nullptr;  // the loose file or the volume file
  uint32_t offset = 0;
  uint32_t size = 0;
  ResourceType* type = nullptr;
  ResourceManager* manager = nullptr;
  int32_t lockCount = 0;
  uint32_t expiry = 0;

  bool isLoaded() const { return object != nullptr; }
};

class ResourceManager {
 public:
  ResourceManager();
  ~ResourceManager();
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  // Rebuilds the loose-file index from a ';'-separated list of folders,
  // each scanned with its sub-folders.
  void setSearchPath(const char* list);
  // Indexes the members of a volume file the loose-file index knows.
  bool addVolume(const char* name);
  void removeVolume(const char* name);

  ResourceObject* find(const char* name);
  bool exists(const char* name) { return find(name) != nullptr; }
  void* findObject(const char* name);

  // The resource, locked, loaded on the first lock; its object is null when
  // the load failed (it stays locked). Null for an unknown name.
  ResourceObject* lock(const char* name);
  void unlock(ResourceObject* resource, uint32_t delayMs = 0);
  // One more lock on a resource already locked (or found); nothing for null.
  void relock(ResourceObject* resource);

  // The whole file's bytes (decoded for a compressed member), owned by the
  // manager; null when unknown or unreadable.
  const uint8_t* getResourceMemory(const char* name);
  const char* getPath(const char* name);
  // "folder\name" (or the name alone for an unknown resource) into the
  // buffer; null when it does not fit.
  char* getFullPath(const char* name, char* buffer, size_t size);
  // CRC-32 (reflected 0xEDB88320, no final inversion) of the file's stored
  // bytes, from the seed.
  bool getCRC(const char* name, uint32_t* crc, uint32_t seed);
  bool addObject(const char* name, void* object, bool keepLocked);
  // The first resource after `after` (or the newest) whose name ("folder\\file",
  // or the file alone) matches the pattern ignoring case; the name goes into
  // the buffer.
  ResourceObject* findMatching(const char* pattern, char* name, size_t size, ResourceObject* after);
  // Offers every name to the list, newest first; returns its count.
  int32_t collectMatching(NameMatchList& list);
  void unloadResource(ResourceObject* resource);
  void purge(bool force);

  size_t bucketCount() const { return bucketCount_; }
  size_t resourceCount() const { return count_; }

 private:
  struct Key {
    const char* directoryId;
    const char* fileId;
  };

  bool splitName(const char* name, Key* key, bool insert) const;
  size_t bucketOf(const Key& key) const;
  ResourceObject* lookup(const Key& key) const;
  ResourceObject* findOrCreate(const Key& key, const char* path, const char* fileName);
  void chainInsertHead(ResourceObject* resource);
  void chainRemove(ResourceObject* resource);
  void placeBehind(ResourceObject* resource, uint32_t mask);
  void grow();
  void unlinkUnlocked(ResourceObject* resource);
  void linkUnlockedNewest(ResourceObject* resource);
  void deleteResource(ResourceObject* resource);
  void destroyObject(ResourceObject* resource);
  void scanRoot(const char* root, char* subfolder, size_t subfolderLength);
  ResourceVolume* findVolume(const Key& key) const;
  bool mapVolume(ResourceVolume* volume);
  void* loadObject(ResourceObject* resource);

  char text_[1024] = {};
  ResourceVolume* volumes_ = nullptr;
  ResourceObject unlocked_;  // sentinel: next is the newest unlocked resource
  ResourceObject all_;       // sentinel: next is the newest resource
  ResourceObject** buckets_ = nullptr;
  size_t count_ = 0;
  size_t bucketCount_ = 0;
  bool folderFilter_ = true;
};

// The writable-folder test: true when the list is empty or names the file's
// folder (relative to the current folder the first manager captured).
bool isInWritableDirectory(const char* list, const char* fileName);

// Holds one locked resource.
class ResourceHandle {
 public:
  ResourceHandle() = default;
  explicit ResourceHandle(ResourceObject* resource) : resource_(resource) {}
  ResourceHandle(const ResourceHandle&) = delete;
  ResourceHandle& operator=(const ResourceHandle&) = delete;

  void* getObject() const { return resource_ != nullptr ? resource_->object : nullptr; }
  ResourceObject* getResource() const { return resource_; }
  void release(uint32_t delayMs);
  void unlock() { release(0); }
  void assign(ResourceObject* resource);

 private:
  ResourceObject* resource_ = nullptr;
};

// A handle whose object is a T.
template <typename T>
class Resource : public ResourceHandle {
 public:
  using ResourceHandle::ResourceHandle;
  T* getObject() const { return static_cast<T*>(ResourceHandle::getObject()); }
  T* operator->() const { return getObject(); }
};
