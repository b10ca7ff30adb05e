#pragma once
// The goals an AI pilot pursues, each with a priority: reach a point, take
// off, fight the sensed target. The pilot runs the goal of highest priority.

#include <cstdint>

#include "Core/code/Point.h"

namespace aircraft {

class AIPilot;

enum GoalKind : uint8_t { kGoalPosition = 0, kGoalCombat = 2, kGoalTakeoff = 4, kGoalBase = 8 };

class TacticalGoal {
 public:
  TacticalGoal(AIPilot& pilot, uint8_t kind, float priority)
      : kind(kind), priority(priority), pilot_(pilot) {}
  virtual ~TacticalGoal() = default;
  virtual bool isComplete() = 0;
  virtual void execute(float dt) = 0;

  uint8_t kind;
  float priority;

 protected:
  AIPilot& pilot_;
};

class AchievePositionGoal : public TacticalGoal {
 public:
  AchievePositionGoal(AIPilot& pilot, float priority, const Point3F& target, float tolerance)
      : TacticalGoal(pilot, kGoalPosition, priority), target(target), tolerance(tolerance) {}
  bool isComplete() override;
  void execute(float dt) override;

  Point3F target;
  float tolerance;
};

class TakeoffGoal : public TacticalGoal {
 public:
  TakeoffGoal(AIPilot& pilot, float priority);
  bool isComplete() override;
  void execute(float dt) override;

  float initialHeading;
};

// The four outputs of a manoeuvre.
struct Manoeuvre {
  float throttle = 0.0f, aileron = 0.0f, elevator = 0.0f, rudder = 0.0f;
};

class AirCombatGoal : public TacticalGoal {
 public:
  AirCombatGoal(AIPilot& pilot, float priority) : TacticalGoal(pilot, kGoalCombat, priority) {}
  bool isComplete() override;
  void execute(float dt) override;

  // The six comparisons' index into the tactic table.
  static int tacticIndex(int c1, int c2, int c3, int c4, int c5, int c6);
  int chooseTactic() const;

  Manoeuvre extend(float height) const;
  // Both track a target ahead with a held pull (below).
  Manoeuvre attack(float referenceHeight);
  Manoeuvre pursuit(float height, float referenceHeight);
  Manoeuvre breakTurn() const;

  int tactic = 0;
  float tacticTimer = 0.0f;

 private:
  float referenceHeight() const;
  float trackingPull(float elevation);
  float heldPull_ = 0.0f;  // elevator, while tracking
  bool tracking_ = false;  // this step
};

}  // namespace aircraft
