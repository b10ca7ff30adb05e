#pragma once
// Bitmaps, fonts and animations are resources: named by a file path, kept
// in one list and shared by reference count, so that loading the same file
// twice gives the same object. A resource's folder and file name are kept
// as numbers in two toolkit string tables; resources of one folder share
// its string.

#include <cstdint>

class TBResource {
 public:
  // kind: tells the derived classes apart when a resource is found by name.
  explicit TBResource(uint32_t kind) : kind_(kind) {}
  virtual ~TBResource() = default;
  TBResource(const TBResource&) = delete;
  TBResource& operator=(const TBResource&) = delete;

  // The derived class's release: drops a reference and frees the object
  // when the last one goes; true when it was freed.
  virtual bool Release() = 0;

  // Adds a reference and, unless the name already gives this resource,
  // names it and lists it.
  static bool SetName(TBResource* resource, const char* fileName);
  // The listed resource of the name's full path, or null.
  static TBResource* Find(const char* fileName);
  // The listed resource of the name if it is a T (by T::kKind), with a
  // reference added; null otherwise.
  template <class T>
  static T* FindShared(const char* fileName) {
    TBResource* found = Find(fileName);
    if (found == nullptr || found->kind() != T::kKind) return nullptr;
    AddRef(found, 1);
    return static_cast<T*>(found);
  }
  // Adds n (which may be negative), never going below 0; the new count.
  static int32_t AddRef(TBResource* resource, int32_t n);
  // Drops one reference; at 0 unlinks the resource, gives its strings back
  // unless another resource uses them, and returns true.
  static bool Remove(TBResource* resource);
  // The full path, in a buffer the next call overwrites; null when unnamed.
  static const char* GetFileName(const TBResource* resource);
  static bool IsValid(const void* pointer);

  uint32_t kind() const { return kind_; }
  int32_t references() const { return references_; }

 private:
  uint32_t kind_;
  TBResource* next_ = nullptr;
  int32_t references_ = 0;
  uint32_t folder_ = 0, file_ = 0;
};
