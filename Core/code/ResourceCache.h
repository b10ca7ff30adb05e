#pragma once
// Shapes, material lists, bitmaps and bitmap arrays shared by file name with
// a reference count. An object released with releaseDeferred stays for ten
// seconds, so one dropped and wanted again soon is not read twice. Files are
// opened through ResourceStream; main thread only.
//
// Names are base names (after the last backslash) of at most 15 characters;
// longer names are refused rather than cut into another name.

#include <cstdint>

class StreamIO;

class ResourceCache {
 public:
  enum LoadType : uint32_t { Shape = 1, MaterialList = 2, Bitmap = 3, BitmapArray = 4 };
  static constexpr uint32_t kMaxName = 15;
  static constexpr uint32_t kDeferMs = 10000;

  struct Entry {
    void* object;
    char name[20];
    int32_t referenceCount;
    uint32_t loadType;
    uint32_t expiry;
    uint32_t expiryPending;
  };

  // How one load type is read and destroyed. Shapes and material lists are
  // persistent objects; the bitmap libraries install theirs.
  using LoadFunction = void* (*)(StreamIO& stream);
  using DestroyFunction = void (*)(void* object);
  static void setLoader(uint32_t loadType, LoadFunction load, DestroyFunction destroy);

  static void* acquire(uint32_t loadType, const char* name);
  static void* get(const char* name, bool addReference);
  static Entry* find(const char* name);
  static bool add(uint32_t loadType, const char* name, void* object);
  static void* release(
      const char* name);  // the object at the last reference, for the caller to destroy
  static void releaseDeferred(const char* name);
  static void purgeExpired();
  static void flush();

  static uint32_t loadedCount();
  static uint32_t entryCount();
};
