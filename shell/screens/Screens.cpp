#include "shell/screens/Screens.h"

#include <array>

#include "platform/Window.h"
#include "shell/loop/ProgramLoop.h"
#include "toolbox/draw/TBBuffer.h"
#include "toolbox/palette/TBPalette.h"

namespace shell {

namespace {

constexpr int32_t kTableSize = 8;  // screens 0 to 7
constexpr size_t kPaletteNameMax = 260;

struct ScreenState {
  ProgInterface* current = nullptr;
  int32_t number = 0;
  int32_t previous = 0;
  ProgramLoop* loop = nullptr;
  RefusedScreenHandler refused = nullptr;
  std::array<ScreenEntry, kTableSize> table{{{"MainMenu.tbi"},
                                             {"FlyNow.tbi"},
                                             {"GameFinder.tbi"},
                                             {"ReadyRoom.tbi"},
                                             {"MainMenu.tbi"},
                                             {"PilotData.tbi"},
                                             {"Controls.tbi"},
                                             {"Graphics.tbi"}}};
};

ScreenState& state() {
  static ScreenState s;
  return s;
}

// Unlisted numbers show the main menu.
int32_t tableIndex(int32_t number) {
  if (number < 0 || number >= kTableSize || number == 4) return screen::kMainMenu;
  return number;
}

}  // namespace

void SetScreenEntry(int32_t number, const ScreenEntry& entry) {
  state().table[size_t(tableIndex(number))] = entry;
  // The main menu stands in for the numbers without a screen of their own.
  if (number == screen::kMainMenu) state().table[4] = entry;
}

ScreenEntry GetScreenEntry(int32_t number) { return state().table[size_t(tableIndex(number))]; }
void SetScreenLoop(ProgramLoop* loop) { state().loop = loop; }
void SetRefusedScreenHandler(RefusedScreenHandler handler) { state().refused = handler; }

ProgInterface* CurrentScreen() { return state().current; }
int32_t CurrentScreenNumber() { return state().number; }
int32_t PreviousScreenNumber() { return state().previous; }
void SetPreviousScreenNumber(int32_t number) { state().previous = number; }

void ResetScreens() {
  LoadScreen(nullptr, nullptr, nullptr, nullptr);
  state().number = state().previous = 0;
}

int32_t LoadScreen(const char* name, ScreenHandler handler, ScreenSetup setup, ProgramLoop* loop) {
  ScreenState& s = state();
  delete s.current;
  s.current = nullptr;
  if (name == nullptr) return 0;
  s.current = ProgInterface::Create(name, interface_type::kFullScreen, handler);
  if (s.current == nullptr) {
    // Else the screen stays black and nothing on it answers.
    if (s.refused != nullptr) s.refused(name);
    return 0;
  }
  if (loop != nullptr) {
    char paletteName[kPaletteNameMax];
    PaletteNameOf(name, paletteName, sizeof paletteName);
    const TBPalette palette(paletteName);
    loop->SetPalette(&palette);
  }
  TBHotspot::SetFocus(kTBHotDefault, true);
  return setup != nullptr ? setup(s.current, name) : 0;
}

int32_t SwitchScreen(int32_t number) {
  ScreenState& s = state();
  if (number == s.number) return number;
  if (s.number < screen::kFirstSettings) s.previous = s.number;
  s.number = number;
  if (number == screen::kKeepCurrent) return screen::kGraphics;
  const ScreenEntry entry = GetScreenEntry(number);
  return LoadScreen(entry.file, entry.handler, entry.setup, s.loop);
}

}  // namespace shell
