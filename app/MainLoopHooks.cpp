#include "app/MainLoopHooks.h"

DisplayHooks& displayHooks() {
  static DisplayHooks hooks;
  return hooks;
}

FrameHooks& frameHooks() {
  static FrameHooks hooks;
  return hooks;
}
