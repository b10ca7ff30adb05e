#pragma once
// The pools of the display objects: one fixed-block pool per class, made at
// the class's first allocation and freed by the quit room. Effects, debris
// and projectiles come and go all flight, so they should not touch the heap
// after the first chunk. Chunks are capped in bytes rather than blocks: an
// aircraft object is about 200 KB, and a hundred of them at once would take
// 20 MB before the first flight.

#include <cstddef>

class FixedBlockPool;

class DisplayPool {
 public:
  static constexpr size_t kFirstBlocks = 100, kGrowthBlocks = 50;
  static constexpr size_t kFirstChunkBytes = 256 * 1024, kGrowthChunkBytes = 128 * 1024;

  // Blocks of the first chunk and of each growth for a block size: the
  // counts above, fewer when a chunk would pass its byte cap, at least one.
  static size_t firstBlocksFor(size_t blockSize);
  static size_t growthBlocksFor(size_t blockSize);

  // Null when the pool cannot be made or grow, and for a request larger than
  // the pool's blocks (a class that does not declare its own pool).
  void* allocate(size_t size) noexcept;
  void release(void* block) noexcept;
  void freePool() noexcept;
  bool exists() const { return pool_ != nullptr; }

 private:
  FixedBlockPool* pool_ = nullptr;
};

// In a display class: its own pool, its allocation and release, and
// freePool. A derived class that does not use it would take its base's
// blocks, which are too small: every class of the family declares it.
#define DISPLAY_POOLED(Class)                                                       \
  static DisplayPool& pool() {                                                      \
    static DisplayPool p;                                                           \
    return p;                                                                       \
  }                                                                                 \
  static void* operator new(size_t size) noexcept { return pool().allocate(size); } \
  static void operator delete(void* block) noexcept { pool().release(block); }      \
  static void freePool() noexcept { pool().freePool(); }
