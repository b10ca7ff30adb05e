// The player's trigger choices, kept for the program's one player aircraft.

#include "aircraft/weapons/WeaponStations.h"

namespace aircraft {

namespace {

enum GunChoice { kNoGuns, kGunsOfKind0, kGunsOfKind1, kAllGuns };
enum SecondaryChoice {
  kNoSecondary,
  kKind2,
  kKind3,
  kKinds2And3,
  kKind4Single,
  kKind4Salvo,
  kKind5
};

WeaponStations* stations = nullptr;
int guns = kNoGuns;
int secondary = kNoSecondary;
bool request = false;

bool has(int kind) { return stations && stations->hasKind(kind); }

void fire(uint32_t mask, int32_t latch) {
  if (stations) stations->fire(mask, latch);
}

}  // namespace

void setPlayerStations(WeaponStations* group) {
  stations = group;
  guns = has(0) ? kAllGuns : kNoGuns;
  secondary = has(2) ? kKind2 : has(4) ? kKind4Single : has(5) ? kKind5 : kNoSecondary;
}

WeaponStations* playerStations() { return stations; }

void cycleGuns() {
  switch (guns) {
    case kGunsOfKind0:
      if (has(1)) guns = kGunsOfKind1;
      break;
    case kGunsOfKind1: guns = kAllGuns; break;
    case kAllGuns: guns = kGunsOfKind0; break;
    default: break;
  }
}

void fireGuns() {
  if (guns == kGunsOfKind0) fire(mountMask(0), 1);
  if (guns == kGunsOfKind1) fire(mountMask(1), 1);
  if (guns == kAllGuns) fire(mountMask(0) | mountMask(1), 1);
}

void cycleSecondary() {
  switch (secondary) {
    case kKind2:
      secondary = has(3) ? kKind3 : has(4) ? kKind4Single : has(5) ? kKind5 : secondary;
      break;
    case kKind3: secondary = kKinds2And3; break;
    case kKinds2And3: secondary = has(4) ? kKind4Single : has(5) ? kKind5 : kKind2; break;
    case kKind4Single: secondary = kKind4Salvo; break;
    case kKind4Salvo: secondary = has(5) ? kKind5 : has(2) ? kKind2 : kKind4Single; break;
    case kKind5: secondary = has(2) ? kKind2 : has(4) ? kKind4Single : secondary; break;
    default: break;
  }
}

void fireSecondary() {
  switch (secondary) {
    case kKind2: fire(mountMask(2), 1); break;
    case kKind3: fire(mountMask(3), 1); break;
    case kKinds2And3: fire(mountMask(2) | mountMask(3), 1); break;
    case kKind4Single:
      fire(mountMask(4), 0);  // one store per press
      break;
    case kKind4Salvo: fire(mountMask(4), 1); break;
    case kKind5: fire(mountMask(5), 1); break;
    default: break;
  }
}

int gunSelection() { return guns; }
int secondarySelection() { return secondary; }
void raiseStationRequest() { request = true; }
bool stationRequestRaised() { return request; }
void clearStationRequest() { request = false; }

}  // namespace aircraft
