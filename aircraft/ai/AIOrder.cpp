#include "aircraft/ai/AIOrder.h"

namespace aircraft {
namespace {

AIOrder makeOrder(int32_t kind, const AIOrderSource& source) {
  AIOrder order;
  order.kind = kind;
  order.withCharge = source.withCharge;
  if (kind == kOrderFlyTo || kind == kOrderFlyToEngage) {
    order.point = source.point;
    order.offset = source.offset;
    order.hasPoint = source.point.x != 0.0f || source.point.y != 0.0f || source.point.z != 0.0f;
    order.bombTarget = source.bombTarget;
  }
  return order;
}

}  // namespace

std::vector<AIOrder> buildOrders(const std::vector<AIOrderSource>& sources) {
  std::vector<AIOrder> orders;
  for (const AIOrderSource& s : sources) {
    orders.push_back(makeOrder(s.kind, s));
    if (s.secondKind != kOrderNone) orders.push_back(makeOrder(s.secondKind, s));
  }
  return orders;
}

}  // namespace aircraft
