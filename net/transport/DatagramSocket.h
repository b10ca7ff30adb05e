#pragma once
// The socket under a transport. The real one is a UDP socket of the
// platform; tests put a network of their own in its place.

#include "platform/Socket.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace GenNet {

class DatagramSocket {
 public:
  virtual ~DatagramSocket() = default;
  virtual bool open() = 0;
  virtual plat::SocketResult bind(uint16_t port) = 0;
  virtual plat::SocketResult sendTo(const plat::Ipv4Endpoint& to, const uint8_t* data,
                                    size_t size) = 0;
  // The full length of the next datagram (0 when none); at most `capacity`
  // bytes are kept.
  virtual size_t receiveFrom(uint8_t* data, size_t capacity, plat::Ipv4Endpoint* from) = 0;
};

using DatagramSocketFactory = std::function<std::unique_ptr<DatagramSocket>()>;

std::unique_ptr<DatagramSocket> makeDatagramSocket();
// Replaces the sockets that transports open from now on; an empty factory
// restores real UDP sockets.
void setDatagramSocketFactory(DatagramSocketFactory factory);

}  // namespace GenNet
