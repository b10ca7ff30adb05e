#pragma once
// A growable array of plain values whose capacity is a multiple of its growth
// step. A vector normally owns its storage; one whose elements its user set
// to memory of its own (setForeignStorage) is only read and never resized.
//
// Elements are moved with memmove and the storage with realloc, so T must be
// trivially copyable.

#include "Core/code/GrowthStorage.h"
#include "Core/code/Heap.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

template <typename T>
class Vector {
 public:
  explicit Vector(int growth = 5);
  ~Vector();
  Vector(const Vector&) = delete;
  Vector& operator=(const Vector&) = delete;

  // Count n with the capacity rounded up to the growth step; n below 1 frees
  // the storage. False when the heap fails (the vector is then unchanged) or
  // when the storage is not the vector's own.
  bool setSize(std::ptrdiff_t n);
  bool increment();                // count + 1, growing when needed
  bool push_back(const T& value);  // false (nothing stored) when growth fails
  bool pushCopy(const T* value);
  bool insertAt(std::ptrdiff_t i);  // opens element i, moving i .. up by one
  T* push_front(const T& value);    // element 0, or null when growth fails
  void erase(std::ptrdiff_t i);     // moves the elements after i down by one
  // The element at that address (a template, so that erase(0) takes the index).
  template <typename P>
  requires std::is_same_v<P, T*>
  void erase(P element) { erase(element - elements_); }
  void pop_front();
  std::ptrdiff_t pop_back();  // count - 1 unless empty; the new count

  T* at(std::ptrdiff_t i) const;
  T* data() const { return elements_; }
  T* end() const { return elements_ + count_; }
  T* last() const { return count_ > 0 ? elements_ + count_ - 1 : nullptr; }
  std::ptrdiff_t count() const { return count_; }
  std::ptrdiff_t capacity() const { return capacity_; }
  int growth() const { return growth_; }
  bool ownsStorage() const { return (flags_ & kOwnsStorage) != 0; }

  // Points the vector at `count` elements its user owns; the vector frees
  // any storage of its own first and will never write or free these.
  void setForeignStorage(T* elements, std::ptrdiff_t count);

 private:
  static_assert(std::is_trivially_copyable_v<T>, "Vector moves its elements as bytes");
  static constexpr uint16_t kOwnsStorage = 1;

  std::ptrdiff_t count_ = 0;
  std::ptrdiff_t capacity_ = 0;
  int16_t growth_;
  uint16_t flags_ = 0;
  T* elements_ = nullptr;
};

// A vector of pointers with the usual growth step.
template <typename T>
class PointerVector : public Vector<T*> {
 public:
  PointerVector() : Vector<T*>(5) {}
};

// ---------------------------------------------------------------------------

template <typename T>
Vector<T>::Vector(int growth)
    : growth_(static_cast<int16_t>(growth < 1 ? 1 : (growth > INT16_MAX ? INT16_MAX : growth))) {}

template <typename T>
Vector<T>::~Vector() {
  if (ownsStorage()) heapFree(elements_);
}

template <typename T>
bool Vector<T>::setSize(std::ptrdiff_t n) {
  if (elements_ && !ownsStorage()) return false;
  if (!resizeGrowthStorage(elements_, count_, capacity_, n, std::ptrdiff_t{growth_})) return false;
  if (n >= 1) flags_ = kOwnsStorage;
  return true;
}

template <typename T>
bool Vector<T>::increment() {
  if (count_ + 1 > capacity_) return setSize(count_ + 1);
  ++count_;
  return true;
}

template <typename T>
bool Vector<T>::push_back(const T& value) {
  // A copy first: the value may be an element that the growth moves.
  const T copy = value;
  if (!increment()) return false;
  elements_[count_ - 1] = copy;
  return true;
}

template <typename T>
bool Vector<T>::pushCopy(const T* value) {
  return push_back(*value);
}

template <typename T>
bool Vector<T>::insertAt(std::ptrdiff_t i) {
  assert(i >= 0 && i <= count_);
  if (!increment()) return false;
  std::memmove(static_cast<void*>(elements_ + i + 1), elements_ + i,
               static_cast<size_t>(count_ - 1 - i) * sizeof(T));
  return true;
}

template <typename T>
T* Vector<T>::push_front(const T& value) {
  const T copy = value;
  if (!insertAt(0)) return nullptr;
  elements_[0] = copy;
  return elements_;
}

template <typename T>
void Vector<T>::erase(std::ptrdiff_t i) {
  if (count_ == 0) return;
  assert(i >= 0 && i < count_);
  std::memmove(static_cast<void*>(elements_ + i), elements_ + i + 1,
               static_cast<size_t>(count_ - 1 - i) * sizeof(T));
  pop_back();
}

template <typename T>
void Vector<T>::pop_front() {
  erase(0);
}

template <typename T>
std::ptrdiff_t Vector<T>::pop_back() {
  if (count_ >= 1) --count_;
  return count_;
}

template <typename T>
T* Vector<T>::at(std::ptrdiff_t i) const {
  assert(i >= 0 && i < count_);
  return elements_ + i;
}

template <typename T>
void Vector<T>::setForeignStorage(T* elements, std::ptrdiff_t count) {
  if (ownsStorage()) heapFree(elements_);
  elements_ = elements;
  count_ = count;
  capacity_ = count;
  flags_ = 0;
}
