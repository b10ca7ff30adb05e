#include "app/RoomSim.h"

#include "app/RoomManager.h"

void RMRoomSim::Frame() { rmRequestRoom(kRoomQuit); }
