#pragma once
// A single-line edit field of ours: a child window of the class "Edit" that
// keeps the text, caret and selection, takes keys, characters and clicks,
// and tells its parent of focus and changes through command messages. It
// draws into a buffer its owner gives it, not into a surface of its own.

#include <cstdint>

#include "platform/Window.h"
#include "toolbox/draw/TBGeometry.h"

class TBBuffer;
class TBFont;

inline constexpr char kTBEditClass[] = "Edit";

// Edit messages.
inline constexpr uint32_t kTBEditGetSel = 0x00B0;     // -> anchor | caret << 16
inline constexpr uint32_t kTBEditSetSel = 0x00B1;     // wParam anchor, lParam caret (-1 the end)
inline constexpr uint32_t kTBEditGetRect = 0x00B2;    // lParam: plat::WindowRect* of the text
inline constexpr uint32_t kTBEditLimitText = 0x00C5;  // wParam: the most characters
// Notifications, in the high word of a command message's wParam.
inline constexpr uint32_t kTBEditSetFocus = 0x0100;
inline constexpr uint32_t kTBEditKillFocus = 0x0200;
inline constexpr uint32_t kTBEditChange = 0x0300;
// Style bits the field honours.
inline constexpr uint32_t kTBEditReadOnly = 0x0800;
// The property that holds a control's id.
inline constexpr char kTBControlIdProperty[] = "ToolboxControlId";

// The layout of a field without a font: its characters this far apart and
// its line this high (nothing is drawn of them).
inline constexpr int32_t kTBEditCharWidth = 6;
inline constexpr int32_t kTBEditLineHeight = 12;

namespace TBEditWidget {
void RegisterClass();
// The font the field lays out and draws its text in (null: none).
void SetFont(plat::WindowHandle edit, TBFont* font);
// Draws the field's selection, text and caret into a buffer in the
// buffer's font, scrolled sideways so that the caret stays in the area.
void Paint(plat::WindowHandle edit, TBBuffer* buffer, const TBRect& area, uint32_t textColour);
// The caret's place in pixels from the text's start, before scrolling.
int32_t CaretX(plat::WindowHandle edit);
// The text, caret and selection anchor (tests).
int32_t Caret(plat::WindowHandle edit);
int32_t Anchor(plat::WindowHandle edit);
}  // namespace TBEditWidget
