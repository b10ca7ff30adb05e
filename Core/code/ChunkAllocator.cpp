#include "Core/code/ChunkAllocator.h"

#include "Core/code/Heap.h"

#include <cstdint>

namespace {

constexpr size_t kAlign = sizeof(void*);

}  // namespace

ChunkAllocator::ChunkAllocator(size_t chunkSize) : chunkSize_(chunkSize) {
  head_ = newChunk(chunkSize_);
}

ChunkAllocator::~ChunkAllocator() { freeAll(); }

ChunkAllocator::Chunk* ChunkAllocator::newChunk(size_t size) {
  Chunk* chunk = static_cast<Chunk*>(heapRealloc(nullptr, sizeof(Chunk)));
  if (!chunk) return nullptr;
  chunk->data = static_cast<unsigned char*>(heapRealloc(nullptr, size > 0 ? size : 1));
  if (!chunk->data) {
    heapFree(chunk);
    return nullptr;
  }
  chunk->next = nullptr;
  chunk->used = 0;
  chunk->size = size;
  return chunk;
}

void* ChunkAllocator::allocate(size_t n) {
  if (n > SIZE_MAX - kAlign) return nullptr;
  const size_t rounded = (n + kAlign - 1) / kAlign * kAlign;
  if (head_ && head_->used + n <= head_->size) {
    void* result = head_->data + head_->used;
    head_->used += rounded;
    return result;
  }
  if (n > chunkSize_) {
    // Too big for any chunk: one of its own, kept behind the head so that
    // the head's free room is still used.
    Chunk* own = newChunk(n);
    if (!own) return nullptr;
    own->used = rounded;
    if (head_) {
      own->next = head_->next;
      head_->next = own;
    } else {
      head_ = own;
    }
    return own->data;
  }
  Chunk* chunk = newChunk(chunkSize_);
  if (!chunk) return nullptr;
  chunk->next = head_;
  head_ = chunk;
  chunk->used = rounded;
  return chunk->data;
}

void ChunkAllocator::freeAll() {
  while (head_) {
    Chunk* next = head_->next;
    heapFree(head_->data);
    heapFree(head_);
    head_ = next;
  }
}
