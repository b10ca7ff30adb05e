#pragma once
// The orders an AI pilot works through: what the mission generation gives an
// aircraft (an absolute point and an offset, a first and a second kind per
// entry) and the pilot's own list made from it.

#include <cstdint>
#include <vector>

#include "Core/code/Point.h"

namespace aircraft {

enum OrderKind : int32_t {
  kOrderNone = 0,
  kOrderSpeed = 1,  // speed command
  kOrderTakeoff = 2,
  kOrderHold = 3,
  kOrderFlyTo = 4,
  kOrderFlyToEngage = 5,
  kOrderLand = 10,
  kOrderEnd = 11,  // the terrain check stands aside
};

struct AIOrderSource {
  Point3F point{0.0f, 0.0f, 0.0f};  // world metres
  Point3F offset{0.0f, 0.0f, 0.0f};
  int32_t kind = kOrderNone;
  int32_t secondKind = kOrderNone;  // another order after this one, unless none
  bool withCharge = false;          // a way point of the flight this one escorts
  bool bombTarget = false;          // the way point over the target: the bombs fall on it
};

struct AIOrder {
  int32_t kind = kOrderNone;
  int32_t visitMark = 0;
  Point3F offset{0.0f, 0.0f, 0.0f};
  Point3F point{0.0f, 0.0f, 0.0f};
  bool hasPoint = false;
  bool withCharge = false;
  bool bombTarget = false;
};

// Entries with a second kind give two orders; only kinds 4 and 5 keep the
// point and offset.
std::vector<AIOrder> buildOrders(const std::vector<AIOrderSource>& sources);

}  // namespace aircraft
