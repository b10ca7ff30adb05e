#pragma once
// The object class codes of the world: one list of the world per code.

#include <cstdint>

enum ObjectClass : uint32_t {
  kClassFlights = 0,  // stays empty
  kClassBrigades = 1,
  kClassLandmarks = 2,
  kClassAircraft = 3,
  kClassSoldiers = 4,  // searched by hit tests, stays empty
  kClassDummy = 5,     // the camera's and the observer's plain entities
  kClassVehicles = 6,
  kClassAirDefense = 7,
  kClassGroundForces = 8,
  kClassBuildings = 9,
  kClassDebris = 10,
  kClassProjectiles = 11,
  kClassExplosions = 12,
  kClassSmoke = 13,
  kClassClouds = 14,
  kClassSquadrons = 15,  // only searched by id
  kClassPilots = 16,     // bailed-out pilots
  kClassCelestial = 17,
  kClassFire = 18,
  kClassCompanies = 19,
  kClassCityTiles = 20,
  kClassGroundDebris = 21,
  kClassBlastEffects = 22,
};

inline constexpr uint32_t kObjectClassCount = 23;
inline constexpr uint32_t kDeletedClass = 0xFFFFFFFF;  // an entity's class once destroyed

// The label of a class in the view's object picker: 19 characters padded
// with blanks; classes 21 and 22 have none (an empty text).
const char* objectClassName(uint32_t objectClass);
