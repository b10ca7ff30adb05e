#include "services/frame/MainLoopHooks.h"

#include "Core/code/ResourceCache.h"

DisplayHooks& displayHooks() {
  static DisplayHooks hooks;
  return hooks;
}

FrameHooks& frameHooks() {
  static FrameHooks hooks{.purgeResourceCache = ResourceCache::purgeExpired};
  return hooks;
}
