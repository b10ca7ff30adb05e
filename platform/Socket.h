#pragma once
// Sockets: non-blocking UDP datagrams for the network library, a TCP stream
// with time-outs for short queries, and the host's names and addresses.
// IPv4 addresses are host-order values (127.0.0.1 is 0x7F000001); ports are
// host order.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

struct Ipv4Endpoint {
  uint32_t address = 0;
  uint16_t port = 0;
  bool operator==(const Ipv4Endpoint&) const = default;
};

enum class SocketResult { Ok, AddressInUse, NetworkDown, Failed };

class UdpSocket {
 public:
  UdpSocket() = default;
  ~UdpSocket();
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  // A non-blocking datagram socket that may send to broadcast addresses,
  // with send and receive buffers of `bufferBytes`.
  bool open(int bufferBytes);
  // Binds the wildcard address on `port` (0: any free port).
  SocketResult bind(uint16_t port);
  SocketResult sendTo(const Ipv4Endpoint& to, const void* data, size_t size);
  // The next waiting datagram: its full length (which may exceed `capacity`;
  // then only `capacity` bytes were kept), or 0 when nothing waits or on an
  // error.
  size_t receiveFrom(void* data, size_t capacity, Ipv4Endpoint* from);
  uint16_t localPort() const;
  bool isOpen() const { return fd_ >= 0; }
  void close();

 private:
  int fd_ = -1;
};

// A blocking TCP connection whose every step gives up after a time-out.
class TcpStream {
 public:
  TcpStream() = default;
  ~TcpStream();
  TcpStream(const TcpStream&) = delete;
  TcpStream& operator=(const TcpStream&) = delete;

  bool connect(const Ipv4Endpoint& to, uint32_t timeoutMs);
  bool sendAll(const void* data, size_t size, uint32_t timeoutMs);
  // Bytes read (at least 1), 0 when the peer closed, -1 on an error or when
  // nothing came within the time-out.
  int receive(void* data, size_t capacity, uint32_t timeoutMs);
  bool isOpen() const { return fd_ >= 0; }
  void close();

 private:
  friend class TcpListener;
  int fd_ = -1;
};

// Takes TCP connections on a port of the loop-back address (servers that
// tests run in place of outside ones).
class TcpListener {
 public:
  TcpListener() = default;
  ~TcpListener();
  TcpListener(const TcpListener&) = delete;
  TcpListener& operator=(const TcpListener&) = delete;

  bool listen(uint16_t port);  // 0: any free port
  uint16_t port() const;
  // The next connection into `stream`; false when none came within the time-out.
  bool accept(TcpStream* stream, uint32_t timeoutMs);
  void close();

 private:
  int fd_ = -1;
};

// "a.b.c.d" only.
std::optional<uint32_t> parseIpv4(std::string_view text);
// Blocks while the system looks the name up; the first IPv4 address.
std::optional<uint32_t> lookupHostIpv4(const std::string& name);
std::string hostName();
// The first IPv4 address of the host's interfaces that is not a loop-back
// address, else the first loop-back one.
std::optional<uint32_t> firstInterfaceIpv4();

}  // namespace plat
