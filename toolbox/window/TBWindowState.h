#pragma once
// The windows that the toolkit's procedures share. The main window itself is
// TBMainWindow (toolbox/pump/TBProcessMessages.h).

#include <cstdint>

#include "platform/Window.h"

class TBInterface;

// The toolkit dialog running modally (null when none): while it is set the
// cursor does not capture the mouse for the main window.
extern plat::WindowHandle TBModalDialogWindow;
// The dialog that was activated last; the message pump offers it messages.
extern plat::WindowHandle TBModelessDialog;
// The interface shown by the running modal dialog.
extern TBInterface* TBModalInterface;
// The client size the last size message of a toolkit window reported, and how
// deep the size handling is re-entered (its own scrolling may resize again).
extern plat::WindowRect TBWindowClientSize;
extern int32_t TBWindowSizing;
