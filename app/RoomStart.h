#pragma once
// The start room: loads what the program needs and goes on to the shell.
// So far it seeds the game's random generator; the volumes, sound, input
// remaps, GUI classes and display join as they arrive.

#include "app/RoomMenuBase.h"

class RMStart : public RMMenuRoomBase {
public:
  void Enter() override;
  void Frame() override;
  void Exit() override;
};
