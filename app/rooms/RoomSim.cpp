#include "app/rooms/RoomSim.h"

#include "app/frame/RoomManager.h"

void RMRoomSim::Frame() { rmRequestRoom(kRoomQuit); }
