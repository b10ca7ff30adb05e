#pragma once
// The ordinary heap, as the engine's containers and pools use it: one
// reallocating entry (a null block allocates) and one free. Tests replace
// them to make an allocation fail or to count what is allocated.

#include <cstddef>

void* heapRealloc(void* block, size_t bytes);  // realloc(); null when the heap fails
void heapFree(void* block);                    // free(); null does nothing

using HeapReallocFn = void* (*)(void* block, size_t bytes);
using HeapFreeFn = void (*)(void* block);
// nullptr restores the real function.
void setHeapFunctions(HeapReallocFn reallocFn, HeapFreeFn freeFn);
