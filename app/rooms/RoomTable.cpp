#include "app/rooms/RoomTable.h"

#include "app/rooms/RoomIntro.h"
#include "app/rooms/RoomQuit.h"
#include "app/rooms/RoomShell.h"
#include "app/rooms/RoomSim.h"
#include "app/rooms/RoomStart.h"
#include "services/frame/RoomManager.h"

void rmInitRoomTable() {
  static RMIntro intro;
  static RMStart start;
  static RMShell shell;
  static RMRoomSim sim;
  static RMQuit quit;
  rmSetRoomTable({&intro, &start, &shell, &sim, &quit});
}
