#include "net/resolve/SocketRefCount.h"

#include "net/NetInterfaces.h"

#include <atomic>

namespace GenNet {
namespace {
// BSD sockets need no start-up; the count keeps the library's contract and
// its failure path.
std::atomic<int> users{0};
std::atomic<bool> startedOnce{false};
std::atomic<bool> unavailable{false};
}  // namespace

bool addSocketRef() {
  if (users.load() == 0 && unavailable.load()) return false;
  startedOnce = true;
  ++users;
  return true;
}

void releaseSocketRef() {
  if (users.load() > 0) --users;
}

bool socketsCanLoad() {
  if (startedOnce.load()) return true;
  if (!addSocketRef()) return false;
  releaseSocketRef();
  return true;
}

int socketRefCount() { return users.load(); }

void setSocketsUnavailable(bool value) {
  unavailable = value;
  if (value) startedOnce = false;
}

bool WSAaddRef() { return addSocketRef(); }
void WSAreleaseRef() { releaseSocketRef(); }
bool WSAcanLoad() { return socketsCanLoad(); }

}  // namespace GenNet
