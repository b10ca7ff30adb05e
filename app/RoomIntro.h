#pragma once
// The intro room: loads the preferences, waits 200 frames and goes on to the
// start room. (The intro videos join with video playback.)

#include "app/RoomMenuBase.h"

#include <cstdint>

class RMIntro : public RMMenuRoomBase {
public:
  void Enter() override;
  void Frame() override;
  void Exit() override {}

  int32_t countdown() const { return countdown_; }

private:
  int32_t countdown_ = 0;
};
