#pragma once
// The mouse cursor drawn into the flight's picture: on Glide the board
// covers the screen and no system pointer shows over it, so the arrow of
// "cursor.bmp" is drawn as a textured square at the mouse position. On any
// other display the system's own pointer is left to do it.

#include <cstdint>

class GFXSurface;
class ResourceManager;

// Entering a flight: where "cursor.bmp" is locked (on the first draw) and
// the factors that turn mouse positions into display pixels (display size /
// screen size).
void syStartSoftwareCursor(ResourceManager* resources, float scaleX, float scaleY);
// Leaving it: the bitmap goes back to its manager.
void syReleaseSoftwareCursor();

// At the mouse position on the display surface; nothing unless the display
// is Glide and the bitmap was found.
void syDrawSoftwareCursor();
// The same on a given surface, display mode and mouse position (screen
// coordinates); true when the cursor was drawn.
bool syDrawSoftwareCursorOn(GFXSurface* surface, int32_t displayMode, int32_t mouseX,
                            int32_t mouseY);
