#pragma once
// QZ::CollisionList: the answers of a collision query, one entry per contact, kept in a block of
// the shared 1 KB pool and grown through it. Owned by the caller, usually on the stack.

#include <cstdint>

#include "Core/code/BlockPool1K.h"
#include "Core/code/Point.h"

namespace QZ {

class CollisionList {
 public:
  struct Entry {
    float fraction;  // along the query segment; the caller's limit on input
    Point3F point;
    Point3F normal;     // face normals are not normalised unless a test says so
    float depth;        // sphere and plane tests
    uint32_t material;  // the face's material index (0 for a vertex contact)
    int32_t face;
    int32_t object;  // filled by the object level
  };

  CollisionList();
  ~CollisionList();
  CollisionList(const CollisionList&) = delete;
  CollisionList& operator=(const CollisionList&) = delete;

  // A new entry at the end, growing the block when it is full; null when the pool fails.
  Entry* append();
  void clear() { count_ = 0; }
  // Drops the last entry (a query taking back the one it added).
  void removeLast() {
    if (count_ > 0) --count_;
  }
  int32_t count() const { return count_; }
  // The entry nearest the query's start (the least fraction); -1 when there is none.
  int32_t nearest() const;
  int32_t capacity() const { return capacity_; }
  Entry& operator[](int32_t i) { return entries()[i]; }
  const Entry& operator[](int32_t i) const { return entries()[i]; }

 private:
  Entry* entries() const { return static_cast<Entry*>(BlockPool1K::payload(block_)); }
  void setCapacity();

  BlockPool1K::Block* block_;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};

static_assert(sizeof(CollisionList::Entry) == 44);

}  // namespace QZ
