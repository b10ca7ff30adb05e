#include "net/transport/NetAddress.h"

namespace GenNet {
namespace {

void putFamily(uint8_t* at, uint16_t family) {
  at[0] = uint8_t(family);
  at[1] = uint8_t(family >> 8);
}

void putBigEndian16(uint8_t* at, uint16_t value) {
  at[0] = uint8_t(value >> 8);
  at[1] = uint8_t(value);
}

}  // namespace

NetAddress inetAddress(uint32_t ip, uint16_t port) {
  NetAddress address;
  putFamily(address.bytes, kFamilyInet);
  putBigEndian16(address.bytes + 2, port);
  for (int i = 0; i < 4; ++i) address.bytes[4 + i] = uint8_t(ip >> (24 - 8 * i));
  return address;
}

plat::Ipv4Endpoint inetEndpoint(const uint8_t* address) {
  uint32_t ip = uint32_t(address[4]) << 24 | uint32_t(address[5]) << 16 |
                uint32_t(address[6]) << 8 | address[7];
  return {ip, uint16_t(address[2] << 8 | address[3])};
}

NetAddress ipxAddress(const uint8_t network[4], const uint8_t node[6], uint16_t socket) {
  NetAddress address;
  putFamily(address.bytes, kFamilyIpx);
  std::memcpy(address.bytes + 2, network, 4);
  std::memcpy(address.bytes + 6, node, 6);
  putBigEndian16(address.bytes + 12, socket);
  return address;
}

uint16_t ipxSocket(const uint8_t* address) { return uint16_t(address[12] << 8 | address[13]); }

}  // namespace GenNet
