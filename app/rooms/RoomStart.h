#pragma once
// The start room: its entry opens the volume slots, starts the sound, gives
// the resource manager its search path and volumes, and sets up the input
// remaps; at the first entry it also sets the display up and binds the help
// and toggle commands. Its one frame seeds the game's random numbers, loads
// the object type table and asks for the shell room, showing its progress
// bar meanwhile.

#include "app/rooms/RoomMenuBase.h"
#include "services/input/InputCodes.h"
#include "services/input/PlayerActions.h"

struct InputEvent;

class RMStart : public RMMenuRoomBase {
 public:
  void Enter() override;
  void Frame() override;
  void Exit() override;
  void DrawProgress(int percent) override;  // the start's progress bar

  static void SetUpOnce();
  static bool setUpDone();
};

// The game events the start room binds.
inline constexpr uint32_t kHelpEvent = io::gameEvent(act::kHelp);
// Alt+M or Alt+keypad minus: flips PREF_UNUSED_TOGGLE.
inline constexpr uint32_t kUnusedToggleEvent = io::gameEvent(act::kUnusedToggle);

// The help command's handler: the start room binds it, and the flight's
// menus bind it again when a page closes.
int onHelpCommand(const InputEvent& event);
