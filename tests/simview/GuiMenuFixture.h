#pragma once
// A dialog of the in-flight GUI built the way the in-flight menus build
// theirs (a texture dialog of id 3000 made through a GUI manager, fitted and
// centred on the screen), holding one control of every kind. Texts, fonts
// and pictures are not part of a GUI file, so they are put on by control id:
// the same dressing gives a dialog loaded from a file the same look.

#include <memory>

#include "gfx/GFXBitmap.h"
#include "gfx/GFXFont.h"
#include "simview/gui/GUIManager.h"

namespace simviewtest {

struct GuiMenuArt {
  std::unique_ptr<GFXFont> font;  // "console.pft"
  std::unique_ptr<GFXBitmap> texture, face, pressedFace, picture, track, thumb, marker, box;
  bool load(const char* fontPath);  // false without the font
};

// The dialog and its controls through the manager; the dialog is fitted to
// them and centred on a screen of that size.
GUIDialog* buildGuiMenu(GUIManager& manager, int32_t screenWidth, int32_t screenHeight);
// Texts, fonts, colours and pictures, found by id in the manager's tree.
void dressGuiMenu(GUIManager& manager, const GuiMenuArt& art);

}  // namespace simviewtest
