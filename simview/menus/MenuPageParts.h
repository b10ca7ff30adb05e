#pragma once
// What a page kept in a file of its own builds itself from: the one dialog
// of the in-flight pages, its controls in the pages' fonts and picture, the
// keys every page shares and the close carried out on the next frame.

#include <cstdint>

#include "Core/code/Point.h"
#include "Core/code/Rect.h"
#include "simview/gui/GuiTypes.h"

class GFXBitmap;
class GFXFont;
class GUIControl;

namespace simmenus {

// A new page of this size and handler; false when none could be made.
bool newMenuDialog(GUICallback handler, int32_t width, int32_t height);
GUIControl* makeMenuControl(uint32_t id, const RectI& rect, uint32_t style, uint32_t type,
                            GFXFont* font, const char* text);
GUIControl* menuButton(uint32_t id, const RectI& rect, const char* text);
// A text of one line in the menu font, its rectangle the text's own.
GUIControl* menuItem(uint32_t id, Point2I at, const char* text);
// The page's extent from its controls, then centred on the screen.
void fitMenuPage(bool withTitle);
void menuTitle(const char* text);
GFXFont* menuFont();
GFXBitmap* menuButtonBitmap();
// Tab, Shift-Tab, Up, Down, Enter and Escape; true when handled.
bool handleMenuKeys(void* object, uint32_t message, GUIParam p2);
// Closes the page on the next frame (never inside one of its callbacks).
void requestMenuClose();

}  // namespace simmenus
