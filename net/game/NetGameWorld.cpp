#include "net/game/NetGameWorld.h"

namespace {
NetGameWorld emptyWorld;
NetGameWorld* installed = nullptr;
}  // namespace

NetGameWorld& netGameWorld() { return installed ? *installed : emptyWorld; }

void setNetGameWorld(NetGameWorld* world) { installed = world; }
