#include "aircraft/entity/AircraftGuns.h"

#include "aircraft/display/PlaneDisplay.h"
#include "aircraft/entity/Aircraft.h"

namespace aircraft {
namespace {

// The display's mount kind of each mount group: the fixed guns, the
// rockets, the bombs and the drop tanks.
constexpr int kDisplayKindOfGroup[] = {0, 2, 1, 3};
constexpr int kMountRow = 0;

}  // namespace

int AircraftGuns::column(int group, int side, int gun) {
  if (group < 0 || group >= int(nextColumn_.size())) return -1;
  const auto key = std::make_tuple(group, side, gun);
  const auto found = columns_.find(key);
  if (found != columns_.end()) return found->second;
  const int c = nextColumn_[size_t(group)]++;
  columns_.emplace(key, c);
  return c;
}

void AircraftGuns::addMuzzle(int group, int side, int gun, const Point3F& offset) {
  const int c = column(group, side, gun);
  PlaneDisplay* display = owner_.getPlaneObject();
  if (c >= 0 && display) display->placeMounts(offset, kDisplayKindOfGroup[group], kMountRow, c);
}

bool AircraftGuns::muzzle(int group, int side, int gun, Muzzle* out) {
  const int c = column(group, side, gun);
  PlaneDisplay* display = owner_.getPlaneObject();
  if (c < 0 || !display) return false;
  const int kind = kDisplayKindOfGroup[group];
  Point3F position, direction;
  if (!display->getMountWorldPoint(kind, kMountRow, c, position, direction, false)) return false;
  display->fireMount(kind, kMountRow, c);
  out->position = position + *owner_.getPosition();
  out->direction = direction;
  return true;
}

Point3F AircraftGuns::velocity() const { return owner_.getVelocity(); }
Entity* AircraftGuns::shooter() { return &owner_; }
Sfx::SoundEntity* AircraftGuns::soundEntity() { return &owner_; }

}  // namespace aircraft
