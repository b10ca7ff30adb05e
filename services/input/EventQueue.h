#pragma once
// The one input event queue: at most 50 events exist at a time; when none is
// free, nothing is posted.

#include <array>
#include <cstddef>

#include "services/input/InputEvent.h"

class InputEventQueue {
 public:
  static constexpr size_t kCapacity = 50;

  bool post(const InputEvent& event);  // false (dropped) when the queue is full
  bool pop(InputEvent& out);           // the front event; false when empty
  const InputEvent* peek() const;      // the front event, null when empty
  size_t freeRecords() const { return kCapacity - count_; }
  size_t size() const { return count_; }
  void clear() { head_ = count_ = 0; }

 private:
  std::array<InputEvent, kCapacity> records_{};
  size_t head_ = 0;
  size_t count_ = 0;
};

// The program's queue, which every device posts to.
InputEventQueue& evEventQueue();

// Copies the event into the queue; dropped when the queue is full.
bool evPostEvent(const InputEvent& event);
