#include "bench/net/LossyProxy.h"

namespace {
constexpr uint32_t kLoopBack = 0x7F000001;
}

LossyProxy::LossyProxy(uint16_t serverPort, double dropShare, uint32_t seed)
    : server_{kLoopBack, serverPort}, random_(seed), drop_(dropShare) {
  if (toClient_.open(1 << 20)) toClient_.bind(0);
  if (toServer_.open(1 << 20)) toServer_.bind(0);
}

int LossyProxy::pump() {
  uint8_t datagram[2048];
  int relayed = 0;
  plat::Ipv4Endpoint from;
  while (size_t length = toClient_.receiveFrom(datagram, sizeof datagram, &from)) {
    client_ = from;
    if (drop_(random_)) {
      ++dropped_;
      continue;
    }
    toServer_.sendTo(server_, datagram, length);
    ++relayed;
  }
  while (size_t length = toServer_.receiveFrom(datagram, sizeof datagram, &from)) {
    if (client_.port == 0) continue;
    if (drop_(random_)) {
      ++dropped_;
      continue;
    }
    toClient_.sendTo(client_, datagram, length);
    ++relayed;
  }
  return relayed;
}
