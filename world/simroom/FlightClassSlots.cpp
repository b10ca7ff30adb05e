#include "world/simroom/FlightClassSlots.h"

namespace {

constexpr const char* kEnterNames[kFlightEnterSlotCount] = {
    "landmarks", "effects world", "weapon tables", "aircraft", "brigades"};

constexpr const char* kExitNames[kFlightExitSlotCount] = {"vehicle targets",
                                                          "ground force targets",
                                                          "projectiles",
                                                          "effects",
                                                          "fire",
                                                          "landmark sets",
                                                          "brigades",
                                                          "weapon tables",
                                                          "tiles",
                                                          "companies",
                                                          "air defence",
                                                          "ground forces",
                                                          "vehicles",
                                                          "buildings",
                                                          "aircraft",
                                                          "landmarks",
                                                          "smoke",
                                                          "explosions",
                                                          "debris",
                                                          "clouds"};

}  // namespace

FlightClassSlots& flightClassSlots() {
  static FlightClassSlots slots;
  return slots;
}

const char* flightEnterSlotName(int slot) {
  return slot >= 0 && slot < kFlightEnterSlotCount ? kEnterNames[slot] : "";
}

const char* flightExitSlotName(int slot) {
  return slot >= 0 && slot < kFlightExitSlotCount ? kExitNames[slot] : "";
}

void setFlightEnterSlot(FlightEnterSlot slot, FlightClassFn fn) {
  flightClassSlots().enter[slot] = fn;
}

void setFlightExitSlot(FlightExitSlot slot, FlightClassFn fn) {
  flightClassSlots().exit[slot] = fn;
}

void runFlightEnterSlots(const FlightClassSlots& slots) {
  for (FlightClassFn fn : slots.enter)
    if (fn) fn();
}

void runFlightExitSlots(const FlightClassSlots& slots) {
  for (FlightClassFn fn : slots.exit)
    if (fn) fn();
}
