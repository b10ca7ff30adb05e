#include "simview/objects/DisplayPool.h"

#include <algorithm>
#include <new>

#include "Core/code/FixedBlockPool.h"

namespace {

size_t blocksWithin(size_t blocks, size_t bytes, size_t blockSize) {
  if (blockSize == 0) return blocks;
  return std::max<size_t>(1, std::min(blocks, bytes / blockSize));
}

}  // namespace

size_t DisplayPool::firstBlocksFor(size_t blockSize) {
  return blocksWithin(kFirstBlocks, kFirstChunkBytes, blockSize);
}

size_t DisplayPool::growthBlocksFor(size_t blockSize) {
  return blocksWithin(kGrowthBlocks, kGrowthChunkBytes, blockSize);
}

void* DisplayPool::allocate(size_t size) noexcept {
  if (!pool_) {
    const size_t blockSize = (size + 3) & ~size_t(3);
    // A pool that cannot be made is tried again at the next allocation.
    pool_ = new (std::nothrow)
        FixedBlockPool(firstBlocksFor(blockSize), growthBlocksFor(blockSize), blockSize);
    if (!pool_) return nullptr;
  }
  if (size > pool_->blockSize()) return nullptr;
  return pool_->alloc();
}

void DisplayPool::release(void* block) noexcept {
  if (pool_) pool_->free(block);
}

void DisplayPool::freePool() noexcept {
  delete pool_;
  pool_ = nullptr;
}
