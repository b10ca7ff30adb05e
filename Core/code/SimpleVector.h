#pragma once
// The plainer growable array: it always owns its storage. Sizing follows
// Vector: the capacity is the count rounded up to the growth step, a count
// below 1 frees the storage, and a failed growth leaves the array as it was.

#include "Core/code/GrowthStorage.h"
#include "Core/code/Heap.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

template <typename T>
class SimpleVector {
 public:
  explicit SimpleVector(int growth = 5);
  ~SimpleVector();
  SimpleVector(const SimpleVector&) = delete;
  SimpleVector& operator=(const SimpleVector&) = delete;

  bool setSize(std::ptrdiff_t n);  // false when the heap fails (nothing changes)
  bool increment();
  bool push_back(const T& value);  // false when growth failed
  bool erase(std::ptrdiff_t i);    // false for an index outside 0 .. count - 1
  bool decrement();                // count - 1 when positive; always true

  T* at(std::ptrdiff_t i) const;
  T* data() const { return elements_; }
  std::ptrdiff_t count() const { return count_; }
  std::ptrdiff_t capacity() const { return capacity_; }

 private:
  static_assert(std::is_trivially_copyable_v<T>, "SimpleVector moves its elements as bytes");

  std::ptrdiff_t count_ = 0;
  std::ptrdiff_t capacity_ = 0;
  int32_t growth_;
  T* elements_ = nullptr;
};

// ---------------------------------------------------------------------------

template <typename T>
SimpleVector<T>::SimpleVector(int growth) : growth_(growth > 0 ? growth : 1) {}

template <typename T>
SimpleVector<T>::~SimpleVector() {
  heapFree(elements_);
}

template <typename T>
bool SimpleVector<T>::setSize(std::ptrdiff_t n) {
  return resizeGrowthStorage(elements_, count_, capacity_, n, growth_);
}

template <typename T>
bool SimpleVector<T>::increment() {
  if (count_ + 1 > capacity_) return setSize(count_ + 1);
  ++count_;
  return true;
}

template <typename T>
bool SimpleVector<T>::push_back(const T& value) {
  const T copy = value;  // the value may be one of the elements the growth moves
  if (!increment()) return false;
  elements_[count_ - 1] = copy;
  return true;
}

template <typename T>
bool SimpleVector<T>::erase(std::ptrdiff_t i) {
  if (i < 0 || i >= count_) return false;
  std::memmove(static_cast<void*>(elements_ + i), elements_ + i + 1,
               static_cast<size_t>(count_ - 1 - i) * sizeof(T));
  --count_;
  return true;
}

template <typename T>
bool SimpleVector<T>::decrement() {
  if (count_ > 0) --count_;
  return true;
}

template <typename T>
T* SimpleVector<T>::at(std::ptrdiff_t i) const {
  assert(i >= 0 && i < count_);
  return elements_ + i;
}
