#include "aircraft/effects/SimEffects.h"

namespace aircraft {

void makeSmokeBall(int, const Point3F&, const Point3F&, float) {}
void makeExplosionEffect(int, const Point3F&, const Point3F&) {}
void breakUpParts(Entity&, const std::vector<int>&, const Point3F&, const Point3F&) {}
void launchFallingPilot(Entity&, const Point3F&, const Point3F&) {}

}  // namespace aircraft
