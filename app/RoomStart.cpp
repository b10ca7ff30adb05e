#include "app/RoomStart.h"

#include "app/GameGlobals.h"
#include "app/RoomManager.h"

#include <cstdlib>
#include <ctime>

void RMStart::Enter() { RMMenuRoomBase::Enter(); }

void RMStart::Frame() {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  int r1 = std::rand(), r2 = std::rand(), r3 = std::rand();
  gameGlobals().seedRandom(r1, r2, r3);
  gameGlobals().getTransData().quitRequested = 0;
  rmRequestRoom(kRoomShell);
}

void RMStart::Exit() { RMMenuRoomBase::Exit(); }
