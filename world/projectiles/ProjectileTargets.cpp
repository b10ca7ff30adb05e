#include "world/projectiles/ProjectileTargets.h"

namespace {
const ProjectileTargets* given = nullptr;
}

bool ProjectileTargets::hit(Entity&, const Point3F&, const Point3F&, float, float, Entity*) const {
  return false;
}
bool ProjectileTargets::blast(Entity&, float, const Point3F&, int32_t) const { return false; }
void ProjectileTargets::recordHit(Entity&, Entity*, int32_t) const {}
void ProjectileTargets::recordBlast(Entity&, Entity*, int32_t) const {}
double ProjectileTargets::machCorrection(double coefficient, double, double) const {
  return coefficient;
}

void setProjectileTargets(const ProjectileTargets* targets) { given = targets; }
const ProjectileTargets* projectileTargets() { return given; }
