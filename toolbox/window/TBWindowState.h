#pragma once
// The windows that the toolkit's procedures share. The main window itself is
// TBMainWindow (toolbox/pump/TBProcessMessages.h).

#include "platform/Window.h"

class TBInterface;

// The toolkit dialog running modally (null when none): while it is set the
// cursor does not capture the mouse for the main window.
extern plat::WindowHandle TBModalDialogWindow;
// The dialog that was activated last; the message pump offers it messages.
extern plat::WindowHandle TBModelessDialog;
// The interface shown by the running modal dialog.
extern TBInterface* TBModalInterface;
