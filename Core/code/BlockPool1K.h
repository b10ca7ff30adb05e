#pragma once
// One process-wide free list of scratch blocks sized in whole kilobytes. A
// block is its header followed by the payload; the header holds the size of
// the whole block in bytes and, while the block is in use, the magic word
// (while it is free, the free-list link). A reused block keeps its real size.
//
// The header's size and link have the native width, so it is 16 bytes and a
// new block is 1024 + 16 bytes. Main thread only.

#include <cstddef>
#include <cstdint>

class BlockPool1K {
 public:
  static constexpr uint32_t kMagic = 0xACDCACDC;

  struct Block {
    size_t size;  // of the whole block, header included
    union {
      uint32_t magic;  // kMagic while in use
      Block* next;     // free-list link while free
    };
  };
  static constexpr size_t kHeaderSize = sizeof(Block);
  static constexpr size_t kNewBlockSize = 1024 + kHeaderSize;

  // A free block, or a new one of kNewBlockSize bytes; null when the heap fails.
  static Block* take();
  static void give(Block* block);  // onto the free list; null does nothing
  // Reallocates the block (allocates when null) to the payload size rounded up
  // to whole kilobytes plus the header, and stamps size and magic. Null when
  // the heap fails: the old block is then untouched and still the caller's.
  static Block* resize(Block* block, size_t payloadSize);
  static void freeAll();  // frees the free list; also runs at process exit

  static void* payload(Block* block) { return block + 1; }
};
