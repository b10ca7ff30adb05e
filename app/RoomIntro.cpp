#include "app/RoomIntro.h"

#include "app/RoomManager.h"

void RMIntro::Enter() {
  // The preferences are loaded here once they are in the program.
  countdown_ = 200;
}

void RMIntro::Frame() {
  // The 201st frame after entry goes on.
  if (countdown_-- != 0) return;
  rmRequestRoom(kRoomStart);
}
