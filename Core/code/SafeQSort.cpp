#include "Core/code/SafeQSort.h"

#include <cstdlib>
#include <mutex>

namespace {

// Constant-initialised: the lock exists before any code runs, so two first
// sorts at once cannot race to create it.
constinit std::mutex sortLock;

}  // namespace

void safeQSort(void* base, size_t count, size_t elementSize, SafeQSortCompare compare) {
  if (count == 0) return;
  std::lock_guard<std::mutex> hold(sortLock);
  std::qsort(base, count, elementSize, compare);
}
