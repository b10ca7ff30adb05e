#pragma once
// The intro room: loads the preferences, waits 200 frames, then (unless the
// videos were seen before) plays the logo and the intro video in the main
// window made a caption-less popup, and goes on to the start room.

#include "app/rooms/RoomMenuBase.h"

#include <cstdint>
#include <string>

class RMIntro : public RMMenuRoomBase {
 public:
  void Enter() override;
  void Frame() override;
  void Exit() override {}

  int32_t countdown() const { return countdown_; }

 private:
  int32_t countdown_ = 0;
};

// The host path of a video under the hard-disk root, else under the CD
// root, when one of them can be played; empty when neither can.
std::string introVideoPath(const char* name);
// Plays the video when it can be played (on either root).
void playIntroVideo(const char* name, uint32_t flags);
