#pragma once
// Property pages of the interface buttons, for an interface editor (the shell
// itself never shows one). A button fills a page record with the names of
// the page's layout and icon, the page's procedure and itself;
// TBPropertyPages::Create makes the page as a toolkit window holding the
// layout's controls and initialises it (msg::InitDialog with the record in
// lParam). A page tells its parent of a change (kTBPageChanged) and writes
// its button when it is applied (kTBPageApply).

#include <cstdint>

#include "platform/Window.h"

class TBHotspot;

struct TBPropertyPage {
  const char* templateName = nullptr;
  const char* iconName = nullptr;
  plat::WindowProc procedure = nullptr;
  TBHotspot* button = nullptr;
};

// To the page's parent when the page changed: wParam the page.
inline constexpr uint32_t kTBPageChanged = 0x2404;
// To the page: write what it shows into its button; answers 1.
inline constexpr uint32_t kTBPageApply = 0x2405;
// The notification of a clicked check box, radio button or swatch, in the
// high word of the command message's wParam (the control's id in the low).
inline constexpr uint32_t kTBClicked = 0;

namespace TBPropertyPages {
// The page of a record, inside `parent` (the main window when null); null
// for a record without a procedure or a layout of no known name.
plat::WindowHandle Create(const TBPropertyPage& page, plat::WindowHandle parent);
// The control of an id on a page (null if none).
plat::WindowHandle Control(plat::WindowHandle page, uint32_t id);
// Check boxes and radio buttons: a click toggles a check box, or checks a
// radio button and clears the page's other radio buttons; either tells the page.
bool IsChecked(plat::WindowHandle control);
void SetChecked(plat::WindowHandle control, bool checked);
// A click on a control as the user gives it (tests and the editor's keys).
void Click(plat::WindowHandle control);

// What a page keeps on its window: the button it edits and whether it
// changed since it was shown or last applied.
TBHotspot* Button(plat::WindowHandle page);
bool Changed(plat::WindowHandle page);
// Marks the page changed and tells its parent.
void MarkChanged(plat::WindowHandle page);
void ClearChanged(plat::WindowHandle page);
}  // namespace TBPropertyPages

// The page procedures of the push and edit buttons.
intptr_t TBPushButtonPageProc(plat::WindowHandle page, uint32_t message, uintptr_t wParam,
                              intptr_t lParam);
intptr_t TBEditButtonPageProc(plat::WindowHandle page, uint32_t message, uintptr_t wParam,
                              intptr_t lParam);
