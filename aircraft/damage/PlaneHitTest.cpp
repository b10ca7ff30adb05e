#include "aircraft/damage/PlaneHitTest.h"

#include "aircraft/display/PlaneDisplay.h"
#include "shapes/collision/CollisionList.h"

namespace aircraft {

bool firstLineHit(PlaneDisplay& display, const Point3F& start, const Point3F& end, LineHit& hit) {
  QZ::CollisionList list;
  if (!display.collideLine(start, end, list) || list.count() == 0) return false;
  const QZ::CollisionList::Entry& first = list[list.nearest()];
  const int32_t node = display.objectNode(first.object);
  if (node < 0) return false;
  hit.node = node;
  hit.point = first.point;
  hit.normal = first.normal;
  return true;
}

}  // namespace aircraft
