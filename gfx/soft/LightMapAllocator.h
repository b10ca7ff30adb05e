#pragma once
// Light maps and their allocator. A light map is a block of 4-bit light
// cells (bits 12..15 of each u16) over a lit texture; blocks come from seven
// size classes grown 20 blocks at a time and are shared by the three
// renderers. Memory goes back to the system only when the allocator dies.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Laid out as in memory: six bytes of header, then rows x columns cells.
struct LightMap {
  uint8_t columns;
  uint8_t rows;
  uint8_t originX;  // in texels at detail 0
  uint8_t originY;
  uint8_t spare;
  uint8_t sizeClass;  // set by the allocator
  uint16_t cells[1];  // [rows][columns]; the block holds as many as its class
};

class LightMapAllocator {
 public:
  static constexpr int32_t kClasses = 7;
  static constexpr int32_t kChunkBlocks = 20;
  static constexpr int32_t kClassCells[kClasses] = {32, 80, 200, 400, 1100, 5300, 22000};

  // A block of the first class with at least `cells` cells; null when the
  // request is negative or larger than the largest class.
  LightMap* allocate(int32_t cells);
  // Puts a block back on its class's free stack. Null, and a block that is
  // already free, are ignored, so no block is ever handed out twice.
  void release(LightMap* map);

  int32_t blocksAllocated() const { return blocksAllocated_; }  // 20 per chunk
  int32_t blocksInUse() const { return blocksInUse_; }
  int32_t freeBlocks(int32_t sizeClass) const { return int32_t(free_[size_t(sizeClass)].size()); }

 private:
  struct Block {
    LightMap* map;
    bool inUse;
  };
  static size_t blockBytes(int32_t sizeClass);
  Block* find(LightMap* map);

  std::vector<LightMap*> free_[kClasses];
  std::vector<std::unique_ptr<std::byte[]>> chunks_[kClasses];
  std::vector<Block> blocks_;  // every block ever made, by address
  int32_t blocksAllocated_ = 0;
  int32_t blocksInUse_ = 0;
};

// The allocator the software, Glide and OpenGL renderers share.
LightMapAllocator& lightMapAllocator();
