#include "Core/code/BlockPool1K.h"

#include "Core/code/Heap.h"

namespace {

BlockPool1K::Block* freeList = nullptr;

struct FreeAtExit {
  ~FreeAtExit() { BlockPool1K::freeAll(); }
} freeAtExit;

}  // namespace

BlockPool1K::Block* BlockPool1K::take() {
  Block* block = freeList;
  if (block) {
    freeList = block->next;
  } else {
    block = static_cast<Block*>(heapRealloc(nullptr, kNewBlockSize));
    if (!block) return nullptr;
    block->size = kNewBlockSize;
  }
  block->magic = kMagic;
  return block;
}

void BlockPool1K::give(Block* block) {
  if (!block) return;
  block->next = freeList;
  freeList = block;
}

BlockPool1K::Block* BlockPool1K::resize(Block* block, size_t payloadSize) {
  if (payloadSize > SIZE_MAX - 1023 - kHeaderSize) return nullptr;
  const size_t size = (payloadSize + 1023) / 1024 * 1024 + kHeaderSize;
  Block* resized = static_cast<Block*>(heapRealloc(block, size));
  if (!resized) return nullptr;
  resized->size = size;
  resized->magic = kMagic;
  return resized;
}

void BlockPool1K::freeAll() {
  while (freeList) {
    Block* next = freeList->next;
    heapFree(freeList);
    freeList = next;
  }
}
