#pragma once
// The quit room: its frame posts the quit message (each frame until the
// loop ends); its exit, run after the loop, tears the program down once:
// sound, the game volumes, the preferences saved, the transfer block's
// records, force feedback, the object type table, the volume slots, input
// dispatch, the display and the resource cache.

#include "app/rooms/RoomMenuBase.h"

class RMQuit : public RMMenuRoomBase {
 public:
  void Enter() override;
  void Frame() override;
  void Exit() override;

  // How often the exit ran, and whether the teardown has run (it runs at
  // the first exit only).
  int exits() const { return exits_; }
  static bool tornDown();

 private:
  int exits_ = 0;
};
