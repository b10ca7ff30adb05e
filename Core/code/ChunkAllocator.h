#pragma once
// A bump allocator over large heap chunks: nothing is freed singly, every
// chunk goes at once. Only the head chunk is allocated from; a request that
// does not fit puts a new chunk in front.

#include <cstddef>

class ChunkAllocator {
 public:
  explicit ChunkAllocator(size_t chunkSize);  // one empty chunk of that size
  ~ChunkAllocator();                          // freeAll()
  ChunkAllocator(const ChunkAllocator&) = delete;
  ChunkAllocator& operator=(const ChunkAllocator&) = delete;

  // n bytes, aligned for a pointer (requests are rounded up to the pointer
  // size). A request larger than a chunk gets a chunk of its own. Null when
  // the heap fails.
  void* allocate(size_t n);
  void freeAll();

  size_t chunkSize() const { return chunkSize_; }

 private:
  struct Chunk {
    Chunk* next;
    unsigned char* data;
    size_t used;
    size_t size;
  };
  Chunk* newChunk(size_t size);

  Chunk* head_ = nullptr;
  size_t chunkSize_;
};
