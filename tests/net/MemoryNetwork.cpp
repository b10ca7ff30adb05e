#include "tests/net/MemoryNetwork.h"

#include <algorithm>
#include <cstring>

namespace nettest {

MemoryNetwork::MemoryNetwork(uint32_t seed) : random_(seed) {
  GenNet::setDatagramSocketFactory([this] { return std::make_unique<Socket>(this, nextHost_); });
}

MemoryNetwork::~MemoryNetwork() { GenNet::setDatagramSocketFactory({}); }

void MemoryNetwork::inject(const plat::Ipv4Endpoint& from, const plat::Ipv4Endpoint& to,
                           const std::vector<uint8_t>& bytes) {
  auto found = bound_.find({to.address, to.port});
  if (found == bound_.end() || !found->second) return;
  found->second->queue_.push_back({from, bytes});
}

void MemoryNetwork::deliver(const plat::Ipv4Endpoint& from, const plat::Ipv4Endpoint& to,
                            const uint8_t* data, size_t size) {
  sent_.push_back({from, to, std::vector<uint8_t>(data, data + size)});
  auto found = bound_.find({to.address, to.port});
  if (found == bound_.end() || !found->second) {
    ++undelivered_;
    return;
  }
  if (dropFilter_ && dropFilter_(sent_.back().bytes)) return;
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  if (chance(random_) < faults_.drop) return;
  int copies = chance(random_) < faults_.duplicate ? 2 : 1;
  std::deque<Socket::Datagram>& queue = found->second->queue_;
  for (int i = 0; i < copies; ++i) {
    queue.push_back({from, std::vector<uint8_t>(data, data + size)});
    if (queue.size() >= 2 && chance(random_) < faults_.reorder) {
      std::swap(queue[queue.size() - 1], queue[queue.size() - 2]);
    }
  }
}

MemoryNetwork::Socket::~Socket() {
  if (port_) network_->bound_.erase({host_, port_});
}

plat::SocketResult MemoryNetwork::Socket::bind(uint16_t port) {
  if (port == 0 || network_->bound_.count({host_, port})) return plat::SocketResult::AddressInUse;
  network_->bound_[{host_, port}] = this;
  port_ = port;
  return plat::SocketResult::Ok;
}

plat::SocketResult MemoryNetwork::Socket::sendTo(const plat::Ipv4Endpoint& to, const uint8_t* data,
                                                 size_t size) {
  network_->deliver({host_, port_}, to, data, size);
  return plat::SocketResult::Ok;
}

size_t MemoryNetwork::Socket::receiveFrom(uint8_t* data, size_t capacity,
                                          plat::Ipv4Endpoint* from) {
  if (queue_.empty()) return 0;
  Datagram datagram = std::move(queue_.front());
  queue_.pop_front();
  std::memcpy(data, datagram.bytes.data(), std::min(capacity, datagram.bytes.size()));
  *from = datagram.from;
  return datagram.bytes.size();
}

}  // namespace nettest
