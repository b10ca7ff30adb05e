#pragma once
// An in-memory datagram network in place of real sockets: every transport
// opened while it is installed gets a socket on it. Delivery can lose,
// duplicate and reorder datagrams from a fixed seed; tests may also inject
// datagrams from any sender.

#include "net/transport/DatagramSocket.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace nettest {

struct Faults {
  double drop = 0.0;
  double duplicate = 0.0;
  double reorder = 0.0;  // the datagram overtakes the one before it
};

class MemoryNetwork {
 public:
  explicit MemoryNetwork(uint32_t seed = 1);
  ~MemoryNetwork();  // real sockets again
  MemoryNetwork(const MemoryNetwork&) = delete;
  MemoryNetwork& operator=(const MemoryNetwork&) = delete;

  // The host address of the sockets opened from now on.
  void setHost(uint32_t address) { nextHost_ = address; }
  void setFaults(const Faults& faults) { faults_ = faults; }
  void occupy(uint32_t address, uint16_t port) { bound_[{address, port}] = nullptr; }
  // A datagram as if `from` had sent it to `to`.
  void inject(const plat::Ipv4Endpoint& from, const plat::Ipv4Endpoint& to,
              const std::vector<uint8_t>& bytes);
  // Every datagram sent so far, in order (before faults).
  struct Sent {
    plat::Ipv4Endpoint from, to;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Sent>& sent() const { return sent_; }
  void clearSent() { sent_.clear(); }
  // Drops every datagram for which `filter` says true (after recording it).
  void setDropFilter(std::function<bool(const std::vector<uint8_t>&)> filter) {
    dropFilter_ = std::move(filter);
  }
  // Datagrams sent to an address with no socket.
  size_t undelivered() const { return undelivered_; }

  class Socket;

 private:
  friend class Socket;
  void deliver(const plat::Ipv4Endpoint& from, const plat::Ipv4Endpoint& to, const uint8_t* data,
               size_t size);
  using Key = std::pair<uint32_t, uint16_t>;

  std::mt19937 random_;
  Faults faults_;
  uint32_t nextHost_ = 0x7F000001;
  std::map<Key, Socket*> bound_;
  std::vector<Sent> sent_;
  size_t undelivered_ = 0;
  std::function<bool(const std::vector<uint8_t>&)> dropFilter_;
};

class MemoryNetwork::Socket final : public GenNet::DatagramSocket {
 public:
  Socket(MemoryNetwork* network, uint32_t host) : network_(network), host_(host) {}
  ~Socket() override;
  bool open() override { return true; }
  plat::SocketResult bind(uint16_t port) override;
  plat::SocketResult sendTo(const plat::Ipv4Endpoint& to, const uint8_t* data,
                            size_t size) override;
  size_t receiveFrom(uint8_t* data, size_t capacity, plat::Ipv4Endpoint* from) override;

 private:
  friend class MemoryNetwork;
  struct Datagram {
    plat::Ipv4Endpoint from;
    std::vector<uint8_t> bytes;
  };
  MemoryNetwork* network_;
  uint32_t host_;
  uint16_t port_ = 0;
  std::deque<Datagram> queue_;
};

}  // namespace nettest
