#include "services/input/EventQueue.h"

bool InputEventQueue::post(const InputEvent& event) {
  if (count_ == kCapacity) return false;
  records_[(head_ + count_) % kCapacity] = event;
  ++count_;
  return true;
}

bool InputEventQueue::pop(InputEvent& out) {
  if (count_ == 0) return false;
  out = records_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return true;
}

const InputEvent* InputEventQueue::peek() const { return count_ == 0 ? nullptr : &records_[head_]; }

InputEventQueue& evEventQueue() {
  static InputEventQueue queue;
  return queue;
}

bool evPostEvent(const InputEvent& event) { return evEventQueue().post(event); }
