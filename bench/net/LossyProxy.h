#pragma once
// A loop-back relay between one client and one server that drops a share of
// the datagrams each way, from a fixed seed. The client sends to clientSide();
// the server sees the proxy's serverSide() as its peer.

#include "platform/Socket.h"

#include <cstdint>
#include <random>

class LossyProxy {
 public:
  LossyProxy(uint16_t serverPort, double dropShare, uint32_t seed);
  bool isOpen() const { return toClient_.isOpen() && toServer_.isOpen(); }
  uint16_t clientSidePort() const { return toClient_.localPort(); }
  // Forwards everything waiting either way; the datagrams relayed.
  int pump();
  uint64_t dropped() const { return dropped_; }

 private:
  plat::UdpSocket toClient_;  // the client talks to this one
  plat::UdpSocket toServer_;  // and the server to this one
  plat::Ipv4Endpoint client_{};
  plat::Ipv4Endpoint server_;
  std::mt19937 random_;
  std::bernoulli_distribution drop_;
  uint64_t dropped_ = 0;
};
