#pragma once
// A pool of equal blocks carved from chunks. Each chunk is one heap block:
// a header {blocks in the chunk, free blocks, next chunk}, then the blocks,
// each a pointer back to its chunk followed by the payload. A free payload
// holds the free-list link in its first word.
//
// Payload sizes are rounded up to the pointer size (not 4), so that the
// free-list link and any pointer in a payload are aligned.

#include <cstddef>

class FixedBlockPool {
 public:
  FixedBlockPool(size_t initialBlocks, size_t growthBlocks, size_t payloadSize);
  ~FixedBlockPool();  // frees every chunk: every payload of the pool goes with it
  FixedBlockPool(const FixedBlockPool&) = delete;
  FixedBlockPool& operator=(const FixedBlockPool&) = delete;

  // The block size a PooledList item of this payload needs (its link header included).
  static size_t getItemBlockSize(size_t payloadSize);

  // A free payload; grows by a chunk of the growth number of blocks when none
  // is free. Null when that fails or the growth number is 0.
  void* alloc();
  void free(void* payload);  // the payload must come from this pool; null does nothing
  // Frees every chunk whose blocks are all free and whose size is the growth
  // number; the free list keeps the free blocks of the other chunks.
  void compact();

  size_t blockSize() const { return blockSize_; }  // the rounded payload size

 private:
  struct Chunk;
  struct FreeBlock {
    FreeBlock* next;
  };

  Chunk* newChunk(size_t blocks);
  static Chunk* chunkOf(void* payload);

  size_t growthBlocks_;
  size_t blockSize_;
  Chunk* chunks_ = nullptr;
  FreeBlock* freeList_ = nullptr;
};
