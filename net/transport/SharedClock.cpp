#include "net/transport/SharedClock.h"

#include "platform/Clock.h"

namespace GenNet {
namespace {
uint32_t clockNow = 2;
}

uint32_t sharedClock() { return clockNow; }

void updateSharedClock() {
  uint32_t now = plat::tickMs();
  clockNow = now < 2 ? 2 : now;
}

}  // namespace GenNet
