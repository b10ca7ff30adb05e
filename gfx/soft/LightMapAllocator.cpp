#include "gfx/soft/LightMapAllocator.h"

#include <algorithm>
#include <cstring>
#include <new>

LightMapAllocator& lightMapAllocator() {
  static LightMapAllocator allocator;
  return allocator;
}

size_t LightMapAllocator::blockBytes(int32_t sizeClass) {
  // 2 n + 8 bytes, kept a multiple of 8 so every block is aligned.
  return (size_t(kClassCells[sizeClass]) * 2 + 8 + 7) & ~size_t(7);
}

LightMapAllocator::Block* LightMapAllocator::find(LightMap* map) {
  auto it = std::lower_bound(blocks_.begin(), blocks_.end(), map,
                             [](const Block& b, LightMap* m) { return std::less<>()(b.map, m); });
  return it != blocks_.end() && it->map == map ? &*it : nullptr;
}

LightMap* LightMapAllocator::allocate(int32_t cells) {
  if (cells < 0) return nullptr;
  int32_t c = 0;
  while (c < kClasses && kClassCells[c] < cells) ++c;
  if (c == kClasses) return nullptr;
  auto& stack = free_[size_t(c)];
  if (stack.empty()) {
    const size_t bytes = blockBytes(c);
    auto chunk = std::make_unique<std::byte[]>(bytes * kChunkBlocks);
    for (int32_t i = kChunkBlocks - 1; i >= 0; --i) {
      auto* map = new (chunk.get() + size_t(i) * bytes) LightMap{};
      stack.push_back(map);
      blocks_.push_back({map, false});
    }
    std::sort(blocks_.begin(), blocks_.end(),
              [](const Block& a, const Block& b) { return std::less<>()(a.map, b.map); });
    chunks_[size_t(c)].push_back(std::move(chunk));
    blocksAllocated_ += kChunkBlocks;
  }
  LightMap* map = stack.back();
  stack.pop_back();
  find(map)->inUse = true;
  map->sizeClass = uint8_t(c);
  ++blocksInUse_;
  return map;
}

void LightMapAllocator::release(LightMap* map) {
  if (!map) return;
  Block* block = find(map);
  if (!block || !block->inUse) return;
  block->inUse = false;
  free_[map->sizeClass].push_back(map);
  --blocksInUse_;
}
