#pragma once
// The engine's one sort: the run-time library's quicksort under one lock for
// the whole process, so that a comparison may use shared state without a
// lock of its own. The order of equal elements is not defined.

#include <cstddef>

using SafeQSortCompare = int (*)(const void* a, const void* b);

// Nothing for a count of 0.
void safeQSort(void* base, size_t count, size_t elementSize, SafeQSortCompare compare);
