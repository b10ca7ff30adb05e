#pragma once
// How an aircraft's guns find their muzzles: each gun of a group and side
// takes the next mount of its kind on the display object, in the order the
// stations are made (the fixed forward guns at once, stores when first
// fired), so one row of gun mounts serves machine guns and cannon alike.

#include <array>
#include <map>
#include <tuple>

#include "aircraft/weapons/Gun.h"

namespace aircraft {

class Aircraft;

class AircraftGuns final : public GunCarrier {
 public:
  explicit AircraftGuns(Aircraft& owner) : owner_(owner) {}
  void addMuzzle(int group, int side, int gun, const Point3F& offset) override;
  bool muzzle(int group, int side, int gun, Muzzle* out) override;
  Point3F velocity() const override;
  Entity* shooter() override;
  Sfx::SoundEntity* soundEntity() override;

 private:
  int column(int group, int side, int gun);

  Aircraft& owner_;
  std::map<std::tuple<int, int, int>, int> columns_;
  std::array<int, 4> nextColumn_{};  // per mount group
};

}  // namespace aircraft
