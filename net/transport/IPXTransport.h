#pragma once
// The IPX transport. It keeps IPX's addresses, texts and sockets 0x4040 to
// 0x404F, and carries its datagrams over UDP: socket 0x4040 + k travels on
// UDP port 47880 + k, a node's first four bytes are the host's IPv4 address
// (the last two are 0), network 0 is the local segment and the IPX broadcast
// is the UDP broadcast.

#include "net/transport/TransportBase.h"

namespace GenNet {

class IPXTransport final : public TransportBase {
 public:
  int open(uint16_t socket);  // 0: the first free socket of the range

  const char* getName() override { return "IPX"; }
  void getLocalAddressText(char* text, int size) override;
  bool broadcastAddress(NetAddress* out, uint16_t socket) override;
  std::unique_ptr<AddressResolver> createAddressResolver() override;
  void formatAddress(const uint8_t* address, char* text, int size) override;
  bool toSockAddr(const uint8_t* record, NetAddress* out) override;

  static constexpr uint16_t kFirstSocket = 0x4040;
  static constexpr uint16_t kLastSocket = 0x404F;
  static constexpr uint16_t kFirstUdpPort = 47880;

  uint16_t localSocket() const;

 protected:
  bool toEndpoint(const NetAddress& address, plat::Ipv4Endpoint* out) override;
  bool fromEndpoint(const plat::Ipv4Endpoint& endpoint, NetAddress* out) override;
};

}  // namespace GenNet
