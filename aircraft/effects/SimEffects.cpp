#include "aircraft/effects/SimEffects.h"

#include "world/effects/ENDebris.h"
#include "world/effects/ENExplosion.h"
#include "world/effects/ENSmokeBall.h"
#include "world/entity/Entity.h"
#include "world/maths/SimRandom.h"
#include "world/projectiles/Projectile.h"

namespace aircraft {

namespace {
constexpr int32_t kFallingPilotKind = 9;
constexpr float kFallingPilotMass = 0.1f;
constexpr float kDebrisScatter = 10.0f;  // metres per second on each axis at most
}  // namespace

void makeSmokeBall(int kind, const Point3F& point, const Point3F& velocity, float lifetime) {
  ENSmokeBall::create(kind, point, velocity, lifetime, 0.0f);
}

void makeExplosionEffect(int kind, const Point3F& point, const Point3F& velocity) {
  ENExplosion::create(kind, point, velocity);
}

void breakUpParts(std::vector<world::BrokenPiece>& pieces, const Point3F& velocity,
                  const Point3F& spin) {
  for (world::BrokenPiece& piece : pieces) {
    const Point3F scatter(SimRandom::getRange(-kDebrisScatter, kDebrisScatter),
                          SimRandom::getRange(-kDebrisScatter, kDebrisScatter),
                          SimRandom::getRange(-kDebrisScatter, kDebrisScatter));
    ENDebris::create(std::move(piece.display), piece.position, piece.rotation, spin,
                     velocity + scatter);
  }
  pieces.clear();
}

void launchFallingPilot(Entity& aircraft, const Point3F& point, const Point3F& velocity) {
  Projectile::fire(kFallingPilotKind, &aircraft, point, *aircraft.getRotation(), 0.0f, velocity,
                   kFallingPilotMass);
}

}  // namespace aircraft
