#pragma once
// The toolkit's windows: child windows inside the main window, modal
// dialogs that show a popup interface, and the default window and dialog
// procedures that feed the input code, paint and scroll the buffers and run
// a modal dialog's frames.

#include <cstdint>

#include "platform/MessageQueue.h"
#include "platform/Window.h"

class TBInterface;

// Private messages of the toolkit's windows.
inline constexpr uint32_t kTBScrollMessage = 0x2401;    // wParam mode, lParam x | y << 16
inline constexpr uint32_t kTBModelessMessage = 0x2402;  // forwarded to the modeless dialog
inline constexpr uint32_t kTBModalFrame = 0x2403;       // one frame of a modal dialog
// Scroll modes.
inline constexpr uint32_t kTBScrollRelativeX = 1, kTBScrollRelativeY = 2;
inline constexpr uint32_t kTBScrollAbsoluteX = 4, kTBScrollAbsoluteY = 8;
inline constexpr uint32_t kTBScrollBarRanges = 16;
// x or y of this value centres a window on that axis.
inline constexpr int32_t kTBCentre = -7777;
// Bytes of a dialog template.
inline constexpr uint32_t kTBDialogTemplateSize = 512;
// The dialog base units of the template's coordinates.
inline constexpr int32_t kTBDialogBaseX = 8, kTBDialogBaseY = 16;
// Milliseconds between the frames of a modal dialog.
inline constexpr uint32_t kTBModalFrameMs = 50;

// A dialog procedure answers non-zero for a message it handled.
using TBDialogProc = plat::WindowProc;

namespace TBWindow {
// The main window's picture in the coordinates its children stand in: the
// canvas that full screen scales up to the desktop, or the client area
// where nothing scales it. Windows centred with kTBCentre are centred on it.
plat::WindowRect PictureArea();
plat::WindowHandle CreateChild(const char* title, plat::WindowProc procedure, int32_t style,
                               int32_t x, int32_t y, int32_t width, int32_t height);
// Runs a dialog showing the interface until it ends; its result, 0 when the
// interface has no buffer.
intptr_t DoModal(TBInterface* iface, TBDialogProc procedure, int32_t style, int32_t x, int32_t y);
// A zero-filled block of kTBDialogTemplateSize bytes (TBFree it).
uint8_t* BuildDialogTemplate(const char* title, uint32_t style, int32_t x, int32_t y, int32_t width,
                             int32_t height);
// Ends a running modal dialog with a result.
bool EndDialog(plat::WindowHandle dialog, intptr_t result);
void Destroy(plat::WindowHandle window);
// Moves the window's buffer within it (kTBScroll* modes), clamped to what the
// buffer holds beyond the client area; the scroll bars follow, and the child
// windows move with the picture.
void Scroll(plat::WindowHandle window, uint32_t mode, int32_t x, int32_t y);
// A restored or maximised window's new client size: the scroll ranges follow
// and the origin is clamped again; a buffer that scales on present is shown
// whole instead. A maximised child of the main window becomes a normal window
// of its size.
void OnSize(plat::WindowHandle window, uintptr_t sizeType, int32_t width, int32_t height);
// A window showing a buffer grows no larger than the buffer; a child of the
// main window is maximised where it stands.
void OnGetMinMaxInfo(plat::WindowHandle window, plat::MinMaxInfo* info);
// Every buffer bound to the window paints itself into it.
void PaintBuffers(plat::WindowHandle window);
// Every window buffer still bound to the window lets it go.
void DetachBuffers(plat::WindowHandle window);
// Takes a message for the active modeless dialog or a window inside it:
// Enter and Escape towards a window that does not want them become OK and
// Cancel commands to the dialog, the rest is translated and dispatched.
// False for any other window's message.
bool OfferToModelessDialog(const plat::Message& message);

intptr_t DefaultWindowProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam,
                           intptr_t lParam);
intptr_t ChildWindowProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam,
                         intptr_t lParam);
intptr_t DefaultDialogProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam,
                           intptr_t lParam);
}  // namespace TBWindow
