#pragma once
// A peer's address as the transports keep it: the 16-byte image of a socket
// address. Bytes 0-1 hold the family (little-endian). Internet: port (network
// order) at 2, IPv4 address (network order) at 4; 8 bytes identify a peer.
// IPX: network at 2, node at 6, socket (network order) at 12; 14 bytes.

#include "net/NetInterfaces.h"
#include "platform/Socket.h"

#include <cstdint>
#include <cstring>

namespace GenNet {

inline constexpr uint16_t kFamilyInet = 2;
inline constexpr uint16_t kFamilyIpx = 6;
inline constexpr int kInetAddressLength = 8;
inline constexpr int kIpxAddressLength = 14;

struct NetAddress {
  uint8_t bytes[kNetAddressBytes] = {};
};

inline uint16_t addressFamily(const uint8_t* address) {
  return uint16_t(address[0] | address[1] << 8);
}

inline bool sameAddress(const uint8_t* a, const uint8_t* b, int length) {
  return std::memcmp(a, b, size_t(length)) == 0;
}

NetAddress inetAddress(uint32_t ip, uint16_t port);
plat::Ipv4Endpoint inetEndpoint(const uint8_t* address);
NetAddress ipxAddress(const uint8_t network[4], const uint8_t node[6], uint16_t socket);
uint16_t ipxSocket(const uint8_t* address);

}  // namespace GenNet
