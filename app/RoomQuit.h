#pragma once
// The quit room: its frame posts the quit message (each frame until the
// loop ends); its exit, run after the loop, tears the program down. So far
// that is the menu room's part and the saving of the preferences; sound,
// volumes, input dispatch and the display join as they arrive.

#include "app/RoomMenuBase.h"

class RMQuit : public RMMenuRoomBase {
public:
  void Enter() override;
  void Frame() override;
  void Exit() override;

  int exits() const { return exits_; }

private:
  int exits_ = 0;
};
