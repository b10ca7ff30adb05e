#include "aircraft/effects/SimEffects.h"

#include "world/effects/ENExplosion.h"
#include "world/effects/ENSmokeBall.h"
#include "world/entity/Entity.h"
#include "world/projectiles/Projectile.h"

namespace aircraft {

namespace {
constexpr int32_t kFallingPilotKind = 9;
constexpr float kFallingPilotMass = 0.1f;
}  // namespace

void makeSmokeBall(int kind, const Point3F& point, const Point3F& velocity, float lifetime) {
  ENSmokeBall::create(kind, point, velocity, lifetime, 0.0f);
}

void makeExplosionEffect(int kind, const Point3F& point, const Point3F& velocity) {
  ENExplosion::create(kind, point, velocity);
}

void breakUpParts(Entity&, const std::vector<int>&, const Point3F&, const Point3F&) {}

void launchFallingPilot(Entity& aircraft, const Point3F& point, const Point3F& velocity) {
  Projectile::fire(kFallingPilotKind, &aircraft, point, *aircraft.getRotation(), 0.0f, velocity,
                   kFallingPilotMass);
}

}  // namespace aircraft
