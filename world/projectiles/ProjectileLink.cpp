#include "world/projectiles/ProjectileLink.h"

namespace {
ProjectileAircraftLink installed;
}

void setProjectileAircraftLink(const ProjectileAircraftLink& link) { installed = link; }
const ProjectileAircraftLink& projectileAircraftLink() { return installed; }
