#pragma once
// The simulation room's place in the table until the simulation world
// brings the real one. With no flight to fly, a flight ends the run: its
// frame asks for the quit room.

#include "app/frame/RoomBase.h"

class RMRoomSim : public RMRoomBase {
 public:
  void Frame() override;
};
