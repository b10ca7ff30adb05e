#include "toolbox/window/TBWindowState.h"

plat::WindowHandle TBModalDialogWindow;
plat::WindowHandle TBModelessDialog;
TBInterface* TBModalInterface = nullptr;
plat::WindowRect TBWindowClientSize;
int32_t TBWindowSizing = 0;
