#pragma once
// The mouse cursor: which image is shown, whether it is shown, where it is,
// and which window has the mouse captured.

#include "platform/Window.h"

#include <cstdint>

namespace plat {

struct Cursor;  // a cursor image

enum class SystemCursor { Arrow, IBeam, Wait, Cross, Hand, SizeAll, No };

// The system's cursor of a kind (never null; made once).
Cursor* systemCursor(SystemCursor kind);
// A cursor from 32-bit ARGB pixels, hot spot inside; null on failure.
Cursor* createCursor(const uint32_t* argbPixels, int width, int height, int hotX, int hotY);
void destroyCursor(Cursor* cursor);  // a system cursor is not destroyed

// Makes `cursor` the cursor (null: no cursor image, so none is drawn) and
// returns the previous one.
Cursor* setCursor(Cursor* cursor);
Cursor* currentCursor();

// The display counter: the cursor is drawn while it is 0 or more (it starts
// at 0). Returns the new count.
int showCursor(bool show);

// The cursor position in screen coordinates.
bool cursorPosition(int* x, int* y);
bool setCursorPosition(int x, int y);

// Mouse messages go to the capturing window while there is one.
WindowHandle setCapture(WindowHandle window);  // returns the previous one
void releaseCapture();
WindowHandle captureWindow();

}  // namespace plat
