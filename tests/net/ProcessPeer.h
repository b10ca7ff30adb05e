#pragma once
// A test host in a process of its own: started with its options, its first
// line of output read as the game's address, waited for at the end. And the
// client's side of finding a game by its address and joining it.

#include "net/NetInterfaces.h"
#include "platform/Clock.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace nettest {

class ProcessPeer {
 public:
  explicit ProcessPeer(const std::string& command);
  ~ProcessPeer() { finish(); }
  ProcessPeer(const ProcessPeer&) = delete;
  ProcessPeer& operator=(const ProcessPeer&) = delete;
  const std::string& address() const { return address_; }
  int finish();  // waits for the peer to exit: its status

 private:
  FILE* pipe_ = nullptr;
  std::string address_;
};

// Polls the transport until `done` is true; false after `ms`.
template <class Done>
bool pollUntil(NetTransport* transport, uint32_t ms, Done done) {
  const uint32_t start = plat::tickMs();
  while (!done()) {
    if (plat::tickDiff(plat::tickMs(), start) > int32_t(ms)) return false;
    transport->poll();
    plat::sleepMs(1);
  }
  return true;
}

// One player's end of a game: a transport, its session and the messages
// that have arrived on it.
struct PlayerEnd {
  NetTransport* transport = nullptr;
  NetSession* session = nullptr;
  std::deque<std::vector<uint8_t>> inbox;

  void take();  // every waiting message into the inbox
  // The first message of that type (earlier ones of other types stay), or
  // empty after `ms`; `alsoPoll` runs with each poll (other players' transports).
  std::vector<uint8_t> waitFor(uint32_t type, uint32_t ms = 10000,
                               const std::function<void()>& alsoPoll = {});
};

// Finds the game at `address` (no broadcast) and joins it with the connect
// data given; null when either fails. The game found is copied to `found`.
NetSession* findAndJoin(NetTransport* transport, const std::string& address,
                        const uint8_t gameId[16], const void* data, int length,
                        NetGameEntry* found = nullptr);

}  // namespace nettest
