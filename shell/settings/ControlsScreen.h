#pragma once
// The Controls screen ("Controls.tbi", screen 6): the game's actions on five
// pages, each with the two inputs bound to it in the player's input map
// "Default_map.dat". It shows the bindings and changes none.

#include <cstddef>
#include <cstdint>

class PlayerInputMap;

namespace shell {

class ProgInterface;

inline constexpr char kControlsFile[] = "Controls.tbi";
inline constexpr char kInputMapFile[] = "Default_map.dat";
inline constexpr int32_t kControlPages = 5;
inline constexpr int32_t kMostCodesAPage = 49;

// Input devices of a binding.
inline constexpr uint32_t kKeyboardDevice = 0x01000000, kMouseDevice = 0x02000000,
                          kHatDevice = 0x13000000;

// A page's action codes, ending with 0.
const uint32_t* ControlPageCodes(int32_t page);

// The text of a binding: "A", "F1", "LMouse", "Hat Up", "Joy1", "Ctrl-A";
// false when the key or the modifier has no name.
bool FormatBinding(char* text, size_t size, uint32_t device, uint32_t modifier, uint32_t key);

int32_t ControlsSetup(ProgInterface* iface, const char* name);
uint32_t ControlsHandler(uint32_t id, uint32_t events);
// The map the screen shows (read at each setup).
const PlayerInputMap& ControlsInputMap();

// The page shown and whether a change of page is pending (a step a frame).
int32_t ControlsPage();
bool ControlsPageChanging();
void ControlsPageStep();

void InstallControlsScreen();

}  // namespace shell
