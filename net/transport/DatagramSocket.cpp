#include "net/transport/DatagramSocket.h"

namespace GenNet {
namespace {

// Socket buffers of 64 KiB each way.
constexpr int kSocketBufferBytes = 65536;

class UdpDatagramSocket final : public DatagramSocket {
 public:
  bool open() override { return socket_.open(kSocketBufferBytes); }
  plat::SocketResult bind(uint16_t port) override { return socket_.bind(port); }
  plat::SocketResult sendTo(const plat::Ipv4Endpoint& to, const uint8_t* data,
                            size_t size) override {
    return socket_.sendTo(to, data, size);
  }
  size_t receiveFrom(uint8_t* data, size_t capacity, plat::Ipv4Endpoint* from) override {
    return socket_.receiveFrom(data, capacity, from);
  }

 private:
  plat::UdpSocket socket_;
};

DatagramSocketFactory& factory() {
  static DatagramSocketFactory current;
  return current;
}

}  // namespace

std::unique_ptr<DatagramSocket> makeDatagramSocket() {
  if (factory()) return factory()();
  return std::make_unique<UdpDatagramSocket>();
}

void setDatagramSocketFactory(DatagramSocketFactory replacement) {
  factory() = std::move(replacement);
}

}  // namespace GenNet
