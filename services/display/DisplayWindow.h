#pragma once
// The main window as the display layer moves and shapes it, with the mouse
// cursor. Positions are those of the client area: the window system adds
// the frame of a window with a caption.

#include "platform/Window.h"

#include <cstdint>

namespace plat {
struct Cursor;
}

class DisplayWindow {
 public:
  virtual ~DisplayWindow() = default;
  virtual int32_t screenWidth() = 0;
  virtual int32_t screenHeight() = 0;
  virtual bool isMinimized() = 0;
  virtual void setPopupStyle(
      bool popup) = 0;  // no caption and frame, or a caption with the system menu
  virtual void show(plat::ShowCommand command) = 0;
  virtual void place(int32_t x, int32_t y, int32_t clientWidth, int32_t clientHeight) = 0;
  virtual plat::WindowRect clientRect() = 0;
  virtual void fillBlack() = 0;
  virtual void update() = 0;
  virtual plat::Cursor* loadCursor(int kind) = 0;     // kinds 0 to 4
  virtual void freeCursor(plat::Cursor* cursor) = 0;  // one loadCursor gave
  virtual plat::Cursor* cursor() = 0;
  virtual void setCursor(plat::Cursor* cursor) = 0;  // the current cursor and the class cursor
  virtual plat::WindowHandle handle() = 0;
};

// The main window through the platform layer.
DisplayWindow& mainDisplayWindow();
