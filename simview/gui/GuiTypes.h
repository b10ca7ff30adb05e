#pragma once
// What every object of the in-flight GUI shares: the message parameters, the
// notification function, the message ids and the flag word of sprites,
// controls and dialogs.

#include <cstdint>

#include "Core/code/Point.h"
#include "Core/code/Rect.h"

// Message parameters are integers or addresses (of points, rectangles,
// surfaces, texts), so they are as wide as a pointer.
using GUIParam = std::intptr_t;

template <typename T>
GUIParam guiParam(T* pointer) {
  return reinterpret_cast<GUIParam>(pointer);
}
template <typename T>
T* guiPointer(GUIParam value) {
  return reinterpret_cast<T*>(value);
}

// Receives every notification about an object (a control, a dialog or the
// manager); nonzero means the notification was handled.
using GUICallback = int32_t (*)(void* object, uint32_t message, GUIParam p1, GUIParam p2);
int32_t defaultGUICallback(void* object, uint32_t message, GUIParam p1, GUIParam p2);

namespace guimsg {
inline constexpr uint32_t kManagerFocus = 32;
inline constexpr uint32_t kSetPressed = 64;
inline constexpr uint32_t kOpen = 1001;
inline constexpr uint32_t kLoad = 1002;
inline constexpr uint32_t kSave = 1003;
inline constexpr uint32_t kClose = 1004;
inline constexpr uint32_t kDraw = 1005;
inline constexpr uint32_t kPointerMove = 1006;
inline constexpr uint32_t kLeftDown = 1007;
inline constexpr uint32_t kLeftUp = 1008;
inline constexpr uint32_t kRightDown = 1009;
inline constexpr uint32_t kRightUp = 1010;
inline constexpr uint32_t kLeftDouble = 1011;
inline constexpr uint32_t kRightDouble = 1012;
inline constexpr uint32_t kSetSizable = 1013;
inline constexpr uint32_t kSetMovable = 1014;
inline constexpr uint32_t kKey = 1015;
inline constexpr uint32_t kLeftDrag = 1016;
inline constexpr uint32_t kRightDrag = 1017;
inline constexpr uint32_t kClicked = 1101;
inline constexpr uint32_t kFocus = 1102;
inline constexpr uint32_t kFocusNext = 1103;
inline constexpr uint32_t kFocusPrevious = 1104;
inline constexpr uint32_t kDialogCreated = 1106;
inline constexpr uint32_t kControlCreated = 1107;
inline constexpr uint32_t kDialogClosed = 1108;
inline constexpr uint32_t kControlClosed = 1109;
inline constexpr uint32_t kSetText = 1110;
inline constexpr uint32_t kGetText = 1111;
inline constexpr uint32_t kHitTest = 1112;
inline constexpr uint32_t kResize = 1113;
inline constexpr uint32_t kMove = 1114;
inline constexpr uint32_t kSetFlags = 1118;
inline constexpr uint32_t kEditKey = 2301;
}  // namespace guimsg

namespace guiflag {
inline constexpr uint32_t kVisible = 0x1;
inline constexpr uint32_t kAttachToActive = 0x2;  // style: goes into the active dialog
inline constexpr uint32_t kTitleBar = 0x4;        // dialog style
inline constexpr uint32_t kFramed = 0x8;
inline constexpr uint32_t kEnabled = 0x10;
inline constexpr uint32_t kFocused = 0x20;
inline constexpr uint32_t kPressed = 0x40;
inline constexpr uint32_t kButtonStateMask = 0xE0;
inline constexpr uint32_t kMovable = 0x100;
inline constexpr uint32_t kSizable = 0x200;
inline constexpr uint32_t kHovered = 0x400;
inline constexpr uint32_t kSizing = 0x800;
inline constexpr uint32_t kMoving = 0x1000;
inline constexpr uint32_t kNoHitTest = 0x4000;
inline constexpr uint32_t kAbsolute = 0x8000;
inline constexpr uint32_t kDragPressed = 0x10000;  // controls; sprites: time-scaled velocity
inline constexpr uint32_t kTimeScaled = 0x10000;
inline constexpr uint32_t kNoErase = 0x20000;
inline constexpr uint32_t kFrozen = 0x40000;
inline constexpr uint32_t kInFlight = 0x80000;  // set by the in-flight styles, read by nobody
// The styles the in-flight menus and the menu rooms create with.
inline constexpr uint32_t kMenuStyle = 0xA0001;
inline constexpr uint32_t kMenuLabelStyle = 0xA4001;
}  // namespace guiflag

// The fixed palette indices of panels and buttons.
namespace guicolour {
inline constexpr uint8_t kOutline = 0;
inline constexpr uint8_t kFace = 7;
inline constexpr uint8_t kLight = 255;
inline constexpr uint8_t kDark = 248;
inline constexpr uint8_t kTitleLine = 248;
inline constexpr uint8_t kHoveredTitleLine = 2;
}  // namespace guicolour

// Cursor kinds of the display layer the GUI switches between.
namespace guicursor {
inline constexpr int kMoving = 0;
inline constexpr int kMovable = 1;
inline constexpr int kArrow = 2;
inline constexpr int kPointing = 3;
inline constexpr int kBusy = 4;
}  // namespace guicursor

// The all-zero origin that absolute dialogs draw from.
inline constexpr Point2I GUIOrigin{0, 0};

// The origin that a message's p2 carries: the address of a rectangle whose
// upper-left corner it is (an all-zero one from the manager).
inline Point2I guiOrigin(GUIParam p2) {
  const RectI* r = guiPointer<const RectI>(p2);
  return r ? r->upperLeft() : Point2I{0, 0};
}
inline Point2I guiPoint(GUIParam p1) {
  const Point2I* p = guiPointer<const Point2I>(p1);
  return p ? *p : Point2I{0, 0};
}
