#pragma once
// The weapons' test world with the ground's classes bound as well: the
// landmarks, city tiles, vehicles, air defence and ground forces, each
// deleted again after the test in the flight's order.

#include "Core/code/ResourceStream.h"
#include "services/prefs/Preferences.h"
#include "tests/world/WeaponsWorld.h"
#include "world/airdefense/AirDefense.h"
#include "world/binding/GroundBinders.h"
#include "world/display/Viewer.h"
#include "world/groundforces/GroundForce.h"
#include "world/groundforces/Vehicle.h"
#include "world/landmarks/Landmark.h"
#include "world/landmarks/TileList.h"

class GroundWorld : public WeaponsWorld {
 protected:
  void SetUp() override {
    WeaponsWorld::SetUp();
    ResourceStream::resetLookup();
    bindGround(&world);
    setPreferenceFloat(PREF_GROUND_DETAIL, 1.0f);
  }
  void TearDown() override {
    Vehicle::releaseTargets();
    Projectile::deleteAll();
    Landmark::releaseAll();
    TileList::deleteAll();
    AirDefense::deleteAll();
    GroundForce::deleteAll();
    Vehicle::deleteAll();
    Landmark::deleteAll();
    world::clearViewer();
    bindGround(nullptr);
    ResourceStream::resetLookup();
    WeaponsWorld::TearDown();
  }
  static void bindGround(EntityWorld* w) {
    bindLandmarks(w);
    bindCityTiles(w);
    bindVehicles(w);
    bindAirDefence(w);
    bindGroundForces(w);
  }
};
