#include "world/binding/GroundBinders.h"

#include "services/frame/GameGlobals.h"
#include "world/airdefense/AirDefense.h"
#include "world/airdefense/FlakProjectiles.h"
#include "world/airdefense/FlakShells.h"
#include "world/entity/ObjectClass.h"
#include "world/groundforces/GroundForce.h"
#include "world/groundforces/Vehicle.h"
#include "world/landmarks/CompanySet.h"
#include "world/landmarks/Landmark.h"
#include "world/landmarks/LandmarkFile.h"
#include "world/landmarks/LandmarkObjectItem.h"
#include "world/landmarks/TileList.h"
#include "world/simroom/FlightClassSlots.h"
#include "world/simroom/WorldUpdate.h"
#include "world/structures/Building.h"
#include "world/structures/Company.h"

namespace {

void loadTheatreLandmarks() {
  char name[16];
  landmarkFileName(currentTheatre(), name);
  Landmark::loadAll(name);
}

DamageableEntity* makeBuilding(uint8_t type, uint8_t variant, uint32_t id) {
  return new Building(type, variant, id);
}

DamageableEntity* makeCompany(uint8_t type, uint8_t variant, uint32_t id) {
  return new Company(type, variant, id);
}

}  // namespace

void bindLandmarks(EntityWorld* world) {
  Landmark::setWorld(world);
  setWorldSlot(kSlotLandmarks, Landmark::updateAll);
  // The object sets' buildings and companies, each company with a set of
  // its own; their classes bind themselves.
  setGroundObjectMaker(kClassBuildings, world ? makeBuilding : nullptr);
  setGroundObjectMaker(kClassCompanies, world ? makeCompany : nullptr);
  Company::setSetMaker(world ? makeCompanySet : nullptr);
  setFlightEnterSlot(kEnterLandmarks, loadTheatreLandmarks);
  setFlightExitSlot(kExitLandmarkSets, Landmark::releaseAll);
  setFlightExitSlot(kExitLandmarks, Landmark::deleteAll);
}

void bindCityTiles(EntityWorld* world) {
  TileList::setWorld(world);
  setWorldSlot(kSlotTiles, TileList::updateAll);
  setFlightExitSlot(kExitTiles, TileList::deleteAll);
}

void bindVehicles(EntityWorld* world) {
  Vehicle::setWorld(world);
  setWorldSlot(kSlotVehicles, Vehicle::updateAll);
  setFlightExitSlot(kExitVehicleTargets, Vehicle::releaseTargets);
  setFlightExitSlot(kExitVehicles, Vehicle::deleteAll);
}

void bindAirDefence(EntityWorld* world) {
  AirDefense::setWorld(world);
  if (world) {
    installFlakProjectiles();
  } else {
    setFlakShellMaker(nullptr);
  }
  setWorldSlot(kSlotAirDefense, AirDefense::updateAll);
  setFlightExitSlot(kExitAirDefense, AirDefense::deleteAll);
}

void bindGroundForces(EntityWorld* world) {
  GroundForce::setWorld(world);
  setWorldSlot(kSlotGroundForces, GroundForce::updateAll);
  setFlightExitSlot(kExitGroundForceTargets, GroundForce::releaseTargets);
  setFlightExitSlot(kExitGroundForces, GroundForce::deleteAll);
}
