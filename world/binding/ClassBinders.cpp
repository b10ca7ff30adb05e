// The order is fixed: celestial objects, landmarks, brigades, city tiles,
// companies, aircraft, buildings, vehicles, air defence, ground forces,
// pilots, projectiles, fire, smoke, explosions, debris, then the terrain's
// start hook. Each class adds its line in its place as it comes.
#include "world/binding/ClassBinders.h"

#include "world/binding/EffectBinders.h"
#include "world/binding/GroundBinders.h"
#include "world/entity/Pilot.h"
#include "world/sky/CelestialObject.h"

namespace {

constexpr ClassBinder kBinders[] = {
    {"CelestialObject", CelestialObject::setWorld},
    {"IADSEntity", bindAirDefenceChains},
    {"Landmark", bindLandmarks},
    {"Brigade", bindBrigades},
    {"TileList", bindCityTiles},
    {"Company", bindCompanies},
    {"Building", bindBuildings},
    {"Vehicle", bindVehicles},
    {"AirDefense", bindAirDefence},
    {"GroundForce", bindGroundForces},
    {"Pilot", Pilot::setWorld},
    {"Projectile", bindProjectiles},
    {"Fire", bindFires},
    {"ENSmokeBall", bindSmoke},
    {"ENExplosion", bindExplosions},
    {"ENDebris", bindDebris},
    {"ENFX", bindBlastRings},
};

}  // namespace

std::span<const ClassBinder> classBinders() { return kBinders; }

void bindWorldClasses(EntityWorld* world) {
  for (const ClassBinder& binder : kBinders) binder.bind(world);
}
