#pragma once
// The transport over UDP: ports 47800-47871 by default, "UDP:a.b.c.d:port"
// address texts, host names looked up on a worker.

#include "net/transport/TransportBase.h"

namespace GenNet {

class UDPTransport final : public TransportBase {
 public:
  int open(uint16_t port);  // 0: the first free port of the default range

  const char* getName() override { return "UDP"; }
  void getLocalAddressText(char* text, int size) override;
  bool broadcastAddress(NetAddress* out, uint16_t port) override;
  std::unique_ptr<AddressResolver> createAddressResolver() override;
  void formatAddress(const uint8_t* address, char* text, int size) override;
  bool toSockAddr(const uint8_t* record, NetAddress* out) override;

  static constexpr uint16_t kFirstPort = 47800;
  static constexpr uint16_t kLastPort = 47871;

 protected:
  bool toEndpoint(const NetAddress& address, plat::Ipv4Endpoint* out) override;
  bool fromEndpoint(const plat::Ipv4Endpoint& endpoint, NetAddress* out) override;
};

}  // namespace GenNet
