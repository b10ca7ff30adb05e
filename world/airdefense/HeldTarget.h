#pragma once
// A gun's target, on which the gun holds exactly one reference while it has
// one: taking another target releases the old one first, taking the same
// one again adds nothing.

class Entity;

class HeldTarget {
 public:
  explicit HeldTarget(const void* holder) : holder_(holder) {}
  ~HeldTarget() { release(); }
  HeldTarget(const HeldTarget&) = delete;
  HeldTarget& operator=(const HeldTarget&) = delete;

  Entity* get() const { return target_; }
  void hold(Entity* target);  // null releases
  void release() { hold(nullptr); }

 private:
  const void* holder_;
  Entity* target_ = nullptr;
};
