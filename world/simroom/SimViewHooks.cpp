#include "world/simroom/SimViewHooks.h"

SimViewHooks& simViewHooks() {
  static SimViewHooks hooks;
  return hooks;
}
