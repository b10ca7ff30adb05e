#pragma once
// The class-level operations a flight's enter and exit call, in their fixed
// order, through named slots: each class fills its slot when it comes, and
// an empty slot is skipped, so a flight runs with whatever classes exist.

#include <cstdint>

enum FlightEnterSlot : int {
  kEnterLandmarks,     // the theatre's landmarks
  kEnterEffectsWorld,  // the effects bound to the world
  kEnterWeaponTables,  // the armament and weapons tables
  kEnterAircraft,      // the aircraft's class state reset
  kEnterBrigades,      // the brigades' per-flight field
  kFlightEnterSlotCount
};

// Deleting the world's objects: targets released first, then the classes
// in an order where nobody is left pointing at an object already gone.
enum FlightExitSlot : int {
  kExitVehicleTargets,
  kExitGroundForceTargets,
  kExitProjectiles,
  kExitEffects,
  kExitFire,
  kExitLandmarkSets,  // landmarks release their object sets
  kExitBrigades,
  kExitWeaponTables,
  kExitTiles,
  kExitCompanies,
  kExitAirDefense,
  kExitGroundForces,
  kExitVehicles,
  kExitBuildings,
  kExitAircraft,
  kExitLandmarks,
  kExitSmoke,
  kExitExplosions,
  kExitDebris,
  kExitClouds,
  kFlightExitSlotCount
};

using FlightClassFn = void (*)();

struct FlightClassSlots {
  FlightClassFn enter[kFlightEnterSlotCount] = {};
  FlightClassFn exit[kFlightExitSlotCount] = {};
};

FlightClassSlots& flightClassSlots();  // the ones the room runs
const char* flightEnterSlotName(int slot);
const char* flightExitSlotName(int slot);
void setFlightEnterSlot(FlightEnterSlot slot, FlightClassFn fn);  // null empties it
void setFlightExitSlot(FlightExitSlot slot, FlightClassFn fn);

void runFlightEnterSlots(const FlightClassSlots& slots);
void runFlightExitSlots(const FlightClassSlots& slots);
