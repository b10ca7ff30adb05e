#pragma once
// The toolkit's heap blocks.

#include <cstddef>
#include <cstdint>

enum TBAllocFlags : uint32_t { kTBAllocZero = 1 };  // the block comes zero-filled

// A block of `size` bytes, or null when memory is exhausted (no error code).
void* TBAlloc(size_t size, uint32_t flags);
// Frees a block of TBAlloc; null is ignored.
void TBFree(void* block);
