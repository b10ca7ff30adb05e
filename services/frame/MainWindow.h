#pragma once
// The program's one top-level window (class "UlmaraClass"), its window
// procedure and the window's quit flag.

#include "platform/Window.h"

#include <cstdint>

inline constexpr const char kMainWindowClass[] = "UlmaraClass";
inline constexpr int kMainClientWidth = 800;
inline constexpr int kMainClientHeight = 600;

struct MainWindowPlacement {
  uint32_t style = 0;
  int x = 0, y = 0;  // screen position of the client area
  int width = 0, height = 0;
};
// An 800 x 600 client area centred on the screen, a caption-less popup on a
// screen at most 600 pixels high. A screen smaller than the window puts it
// at the screen's edge, never off the screen.
MainWindowPlacement mainWindowPlacement(int screenWidth, int screenHeight);

// Registers the class and creates the window; false when either fails.
bool createMainWindow();
// Destroys the window (at exit) and unregisters the class.
void destroyMainWindow();

plat::WindowHandle mainWindow();
plat::WindowHandle forceFeedbackWindow();  // the same window, for the force-feedback joystick

// Set when the window is destroyed or a quit message reaches it; every room
// step then asks for the quit room.
bool windowQuitFlag();
void setWindowQuitFlag(bool set);

intptr_t MainWndProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam,
                     intptr_t lParam);
