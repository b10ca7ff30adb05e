#include "app/RoomIntro.h"

#include "app/Preferences.h"
#include "app/RoomManager.h"

void RMIntro::Enter() {
  loadPreferences();
  countdown_ = 200;
}

void RMIntro::Frame() {
  // The 201st frame after entry goes on.
  if (countdown_-- != 0) return;
  rmRequestRoom(kRoomStart);
}
