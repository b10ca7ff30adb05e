#pragma once
// The shell's screens: at most one full-screen interface at a time, modal
// dialogs and popup windows showing an interface of their own, and the
// numbered screens that the menus switch between.

#include <cstdint>

#include "platform/Window.h"
#include "shell/screens/ProgInterface.h"

namespace shell {

class ProgramLoop;

// A screen's setup, run once after its interface is loaded: its result is
// the result of loading the screen.
using ScreenSetup = int32_t (*)(ProgInterface* iface, const char* name);

// The numbered screens.
namespace screen {
inline constexpr int32_t kMainMenu = 0;
inline constexpr int32_t kFlyNow = 1;
inline constexpr int32_t kGameFinder = 2;
inline constexpr int32_t kReadyRoom = 3;
inline constexpr int32_t kPilotData = 5;
inline constexpr int32_t kControls = 6;
inline constexpr int32_t kGraphics = 7;
inline constexpr int32_t kKeepCurrent = 8;    // the shell is about to end: nothing is loaded
inline constexpr int32_t kFirstSettings = 5;  // screens from here on go back to the previous one
}  // namespace screen

struct ScreenEntry {
  const char* file = nullptr;
  ScreenHandler handler = nullptr;
  ScreenSetup setup = nullptr;
};
// What a screen number shows; numbers not in the table show the main menu.
// Each screen binds its handler and setup when the shell starts.
void SetScreenEntry(int32_t number, const ScreenEntry& entry);
ScreenEntry GetScreenEntry(int32_t number);
// The loop that the numbered screens hand their palettes to.
void SetScreenLoop(ProgramLoop* loop);

// Replaces the full-screen interface (no name: only removes it): the
// setup's result, or 0. An interface that cannot be loaded is told to the
// refused-screen handler, which tells the user.
int32_t LoadScreen(const char* name, ScreenHandler handler, ScreenSetup setup, ProgramLoop* loop);
using RefusedScreenHandler = void (*)(const char* interfaceName);
void SetRefusedScreenHandler(RefusedScreenHandler handler);
int32_t SwitchScreen(int32_t number);
ProgInterface* CurrentScreen();
int32_t CurrentScreenNumber();
int32_t PreviousScreenNumber();
void SetPreviousScreenNumber(int32_t number);
// A new visit starts with no screen shown.
void ResetScreens();

// Runs the interface as a modal dialog: the value it was ended with, or 0
// when it does not load.
intptr_t DoModalInterface(const char* name, ScreenHandler handler, ScreenSetup setup,
                          ProgramLoop* loop);
// Shows the interface in a child window of its own, centred on the main
// window's client area; true when shown. The window's owner destroys it.
bool ShowPopupInterface(const char* name, ScreenHandler handler, ScreenSetup setup,
                        ProgramLoop* loop, plat::WindowHandle* window = nullptr);

// The interface a modal dialog or popup window shows.
ProgInterface* InterfaceOfWindow(plat::WindowHandle window);

}  // namespace shell
