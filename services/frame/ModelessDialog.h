#pragma once
// The one dialog that may stay open while the rooms run on (the developer's
// damage page over the flight). The in-flight menus sit above the frame:
// they implement this interface as `SimModelessDialog`
// (simview/menus/SimMenus.cpp) and install it with `installSimMenuHooks`.
// Until then the defaults answer: no dialog is open.

#include "platform/MessageQueue.h"

class ModelessDialog {
 public:
  virtual ~ModelessDialog() = default;
  // True: the dialog took the message, which the main loop then drops.
  virtual bool offerMessage(const plat::Message& /*message*/) { return false; }
  virtual void close() {}  // on every room switch
};

// The installed dialog, or the defaults when none is.
ModelessDialog& modelessDialog();
// Not owned; nullptr puts the defaults back.
void setModelessDialog(ModelessDialog* dialog);
