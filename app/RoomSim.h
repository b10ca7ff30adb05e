#pragma once
// The simulation room's place in the table until the simulation world
// brings the real one: a flight that ends at once, back to the shell.

#include "app/RoomBase.h"

class RMRoomSim : public RMRoomBase {
public:
  void Frame() override;
};
