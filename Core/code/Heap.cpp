#include "Core/code/Heap.h"

#include <atomic>
#include <cstdlib>

namespace {

void* realRealloc(void* block, size_t bytes) { return std::realloc(block, bytes); }
void realFree(void* block) { std::free(block); }

std::atomic<HeapReallocFn> reallocFunction{realRealloc};
std::atomic<HeapFreeFn> freeFunction{realFree};

}  // namespace

void* heapRealloc(void* block, size_t bytes) { return reallocFunction.load()(block, bytes); }

void heapFree(void* block) {
  if (block) freeFunction.load()(block);
}

void setHeapFunctions(HeapReallocFn reallocFn, HeapFreeFn freeFn) {
  reallocFunction = reallocFn ? reallocFn : realRealloc;
  freeFunction = freeFn ? freeFn : realFree;
}
