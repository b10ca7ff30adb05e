#include "Core/code/FixedBlockPool.h"

#include "Core/code/Heap.h"

#include <cstdint>

struct FixedBlockPool::Chunk {
  size_t blocks;
  size_t freeBlocks;
  Chunk* next;
};

namespace {

constexpr size_t kWord = sizeof(void*);

size_t roundToWord(size_t size) { return (size + kWord - 1) / kWord * kWord; }

}  // namespace

FixedBlockPool::FixedBlockPool(size_t initialBlocks, size_t growthBlocks, size_t payloadSize)
    : growthBlocks_(growthBlocks), blockSize_(roundToWord(payloadSize > 0 ? payloadSize : 1)) {
  if (initialBlocks > 0) newChunk(initialBlocks);
}

FixedBlockPool::~FixedBlockPool() {
  while (chunks_) {
    Chunk* next = chunks_->next;
    heapFree(chunks_);
    chunks_ = next;
  }
}

size_t FixedBlockPool::getItemBlockSize(size_t payloadSize) {
  return roundToWord(payloadSize) + 2 * sizeof(void*);
}

// Links the new chunk in front and puts its blocks on the free list, the
// first block at the head.
FixedBlockPool::Chunk* FixedBlockPool::newChunk(size_t blocks) {
  const size_t stride = sizeof(Chunk*) + blockSize_;
  if (blocks > (SIZE_MAX - sizeof(Chunk)) / stride) return nullptr;
  Chunk* chunk = static_cast<Chunk*>(heapRealloc(nullptr, sizeof(Chunk) + blocks * stride));
  if (!chunk) return nullptr;
  chunk->blocks = blocks;
  chunk->freeBlocks = blocks;
  chunk->next = chunks_;
  chunks_ = chunk;
  unsigned char* base = reinterpret_cast<unsigned char*>(chunk + 1);
  for (size_t i = blocks; i-- > 0;) {
    unsigned char* block = base + i * stride;
    *reinterpret_cast<Chunk**>(block) = chunk;
    FreeBlock* payload = reinterpret_cast<FreeBlock*>(block + sizeof(Chunk*));
    payload->next = freeList_;
    freeList_ = payload;
  }
  return chunk;
}

FixedBlockPool::Chunk* FixedBlockPool::chunkOf(void* payload) {
  return *reinterpret_cast<Chunk**>(static_cast<unsigned char*>(payload) - sizeof(Chunk*));
}

void* FixedBlockPool::alloc() {
  if (!freeList_) {
    if (growthBlocks_ == 0 || !newChunk(growthBlocks_)) return nullptr;
  }
  FreeBlock* payload = freeList_;
  freeList_ = payload->next;
  chunkOf(payload)->freeBlocks -= 1;
  return payload;
}

void FixedBlockPool::free(void* payload) {
  if (!payload) return;
  FreeBlock* block = static_cast<FreeBlock*>(payload);
  block->next = freeList_;
  freeList_ = block;
  chunkOf(payload)->freeBlocks += 1;
}

void FixedBlockPool::compact() {
  auto releasable = [this](const Chunk* chunk) {
    return chunk->freeBlocks == chunk->blocks && chunk->blocks == growthBlocks_;
  };

  // The free list again, without the blocks of releasable chunks, in reverse order.
  FreeBlock* kept = nullptr;
  for (FreeBlock* block = freeList_; block;) {
    FreeBlock* next = block->next;
    if (!releasable(chunkOf(block))) {
      block->next = kept;
      kept = block;
    }
    block = next;
  }
  freeList_ = kept;

  Chunk* keptChunks = nullptr;
  for (Chunk* chunk = chunks_; chunk;) {
    Chunk* next = chunk->next;
    if (releasable(chunk)) {
      heapFree(chunk);
    } else {
      chunk->next = keptChunks;
      keptChunks = chunk;
    }
    chunk = next;
  }
  chunks_ = keptChunks;
}
