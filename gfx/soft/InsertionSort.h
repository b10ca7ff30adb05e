#pragma once

#include <cstddef>
#include <vector>

namespace soft {

// Stable; cheap on a list that is nearly in order, as a row's list is after
// the one before it.
template <class T, class Less>
void insertionSort(std::vector<T>& list, Less less) {
  for (size_t i = 1; i < list.size(); ++i) {
    if (!less(list[i], list[i - 1])) continue;
    const T moving = list[i];
    size_t j = i;
    do {
      list[j] = list[j - 1];
      --j;
    } while (j > 0 && less(moving, list[j - 1]));
    list[j] = moving;
  }
}

}  // namespace soft
