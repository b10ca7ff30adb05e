#pragma once
// The description of a control or dialog to be made: the argument of every
// GUI constructor and factory. In memory it holds the text, font, parent and
// callback themselves; in a GUI file it is a 48-byte little-endian record
// whose four pointer words are written as 0 and never read.

#include <cstdint>

#include "Core/code/Rect.h"
#include "simview/gui/GuiTypes.h"

class GFXFont;
class GUIDialog;

struct GUIControlData {
  uint32_t id = 0;
  RectI rect{0, 0, 0, 0};  // relative to the parent's origin
  uint32_t style = 0;      // the initial flag word
  uint32_t typeId = 0;     // selects the class in the factory tables
  const char* text = nullptr;
  GFXFont* font = nullptr;         // none: the parent dialog's
  GUIDialog* parent = nullptr;     // none: the manager decides
  GUICallback callback = nullptr;  // none: inherited
};

inline constexpr uint32_t kGUIControlRecordSize = 48;

// The file form: id, rect, style and type; text, font, parent, callback and
// the reserved word as 0.
void encodeGUIControlRecord(const GUIControlData& data, uint8_t out[kGUIControlRecordSize]);
// Id, rect, style and type from a record; the pointer words are skipped
// whatever they hold, and the corners are kept within +-32767.
GUIControlData decodeGUIControlRecord(const uint8_t in[kGUIControlRecordSize]);
