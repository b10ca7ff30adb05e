#pragma once
// The storage rule the growable arrays share: the capacity is the count
// rounded up to the growth step, a count below 1 frees the storage, and a
// failed growth leaves the storage, count and capacity as they were.

#include "Core/code/Heap.h"

#include <cstddef>
#include <cstdint>

template <typename T>
bool resizeGrowthStorage(T*& elements, std::ptrdiff_t& count, std::ptrdiff_t& capacity,
                         std::ptrdiff_t n, std::ptrdiff_t growth) {
  if (n < 1) {
    heapFree(elements);
    elements = nullptr;
    count = 0;
    capacity = 0;
    return true;
  }
  constexpr std::ptrdiff_t kMaxElements = PTRDIFF_MAX / static_cast<std::ptrdiff_t>(sizeof(T));
  if (n > kMaxElements - growth) return false;
  const std::ptrdiff_t rounded = (n + growth - 1) / growth * growth;
  T* grown = static_cast<T*>(heapRealloc(elements, static_cast<size_t>(rounded) * sizeof(T)));
  if (!grown) return false;
  elements = grown;
  count = n;
  capacity = rounded;
  return true;
}
