#include "toolbox/base/TBMemory.h"

#include <cstdlib>

void* TBAlloc(size_t size, uint32_t flags) {
  // A zero size still gives a block of its own, so a caller never takes
  // null for a failure.
  const size_t bytes = size == 0 ? 1 : size;
  return (flags & kTBAllocZero) ? std::calloc(1, bytes) : std::malloc(bytes);
}

void TBFree(void* block) { std::free(block); }
