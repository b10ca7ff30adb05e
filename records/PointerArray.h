#pragma once
// The growable pointer arrays of the record managers and the way-point list:
// capacity grows only by the grow step, entries keep their order.

#include <cstdint>
#include <new>

namespace records {

// Grows `array` by `step` slots when `count` has reached `capacity`. A step of
// 0 (a damaged file can carry one) grows by 1, so an add can never overrun the
// array. False when memory ran out; the array is then unchanged.
template <typename T>
bool growPointerArray(T**& array, uint32_t& capacity, uint32_t count, uint32_t step) {
  if (count < capacity) return true;
  uint64_t grown = uint64_t(capacity) + (step ? step : 1);
  if (grown > UINT32_MAX) return false;
  T** bigger = new (std::nothrow) T*[grown]();
  if (!bigger) return false;
  for (uint32_t i = 0; i < count; ++i) {
    bigger[i] = array[i];
    array[i] = nullptr;
  }
  delete[] array;
  array = bigger;
  capacity = uint32_t(grown);
  return true;
}

// Closes the gap at `index` by moving the later entries down one place.
template <typename T>
void removePointerAt(T** array, uint32_t& count, uint32_t index) {
  for (uint32_t i = index; i + 1 < count; ++i) array[i] = array[i + 1];
  array[count - 1] = nullptr;
  --count;
}

}  // namespace records
