#pragma once
// A socket that hands a transport the datagrams a fuzz input holds and
// swallows what it sends. Input: datagrams, each a u16 length and its bytes.

#include "net/transport/DatagramSocket.h"
#include "net/transport/PacketChecksum.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

namespace fuzznet {

inline constexpr plat::Ipv4Endpoint kPeer{0x7F000002, 47800};

class FuzzSocket final : public GenNet::DatagramSocket {
 public:
  bool open() override { return true; }
  plat::SocketResult bind(uint16_t) override { return plat::SocketResult::Ok; }
  plat::SocketResult sendTo(const plat::Ipv4Endpoint&, const uint8_t*, size_t) override {
    return plat::SocketResult::Ok;
  }
  size_t receiveFrom(uint8_t* data, size_t capacity, plat::Ipv4Endpoint* from) override {
    if (queue().empty()) return 0;
    std::vector<uint8_t> datagram = std::move(queue().front());
    queue().pop_front();
    std::memcpy(data, datagram.data(), std::min(capacity, datagram.size()));
    *from = kPeer;
    return datagram.size();
  }
  static std::deque<std::vector<uint8_t>>& queue() {
    static std::deque<std::vector<uint8_t>> waiting;
    return waiting;
  }
};

inline void installFuzzSockets() {
  GenNet::setDatagramSocketFactory([] { return std::make_unique<FuzzSocket>(); });
}

// Splits the input into datagrams. With `fixChecksum` the check of each is
// made right, so that the bytes behind it are reached.
inline void queueDatagrams(const uint8_t* data, size_t size, bool fixChecksum,
                           const std::vector<uint8_t>& prefix = {}) {
  size_t at = 0;
  while (at + 2 <= size) {
    size_t length = size_t(data[at] | data[at + 1] << 8) % 600;
    at += 2;
    length = std::min(length, size - at);
    std::vector<uint8_t> datagram(prefix);
    datagram.insert(datagram.end(), data + at, data + at + length);
    at += length;
    if (fixChecksum && datagram.size() >= 2 && datagram.size() <= 512) {
      GenNet::stampChecksum(datagram.data(), int(datagram.size()));
    }
    FuzzSocket::queue().push_back(std::move(datagram));
  }
}

}  // namespace fuzznet
