#include "toolbox/window/TBWindowState.h"

plat::WindowHandle TBModalDialogWindow;
plat::WindowHandle TBModelessDialog;
TBInterface* TBModalInterface = nullptr;
