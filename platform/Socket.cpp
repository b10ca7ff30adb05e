/*
 * Wraps IPv4 sockets in three small owners of a descriptor, where fd_ is -1 while closed, and adds
 * a few address lookups. All the sockets are non-blocking; the TCP calls get their time-outs by
 * polling in waitFor before they read, write or accept, while the UDP calls return at once.
 * Addresses and ports are turned to network order and back only at the system calls, so callers
 * see host order throughout. A TcpListener puts each accepted descriptor straight into the
 * caller's TcpStream.
 */
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace plat {
namespace {

sockaddr_in toSockaddr(const Ipv4Endpoint& endpoint) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(endpoint.port);
  address.sin_addr.s_addr = htonl(endpoint.address);
  return address;
}

Ipv4Endpoint fromSockaddr(const sockaddr_in& address) {
  return {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

// Adds the flag to those already set, so the descriptor's other modes survive.
bool setNonBlocking(int fd) {
  int flags = fcntl(fd, F_GETFL, 0);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Waits until the descriptor is ready for `events`; false on a time-out.
bool waitFor(int fd, short events, uint32_t timeoutMs) {
  pollfd entry{fd, events, 0};
  // poll takes an int and waits forever on a negative one, so large values are capped: 0xFFFFFFFF
  // would otherwise turn into -1.
  int timeout = timeoutMs > INT_MAX ? INT_MAX : int(timeoutMs);
  for (;;) {
    int ready = ::poll(&entry, 1, timeout);
    if (ready < 0 && errno == EINTR) continue;
    // An error or a hang-up on the descriptor also counts as ready; the caller's next call on the
    // socket brings it to light.
    return ready > 0;
  }
}

}  // namespace

UdpSocket::~UdpSocket() { close(); }

bool UdpSocket::open(int bufferBytes) {
  // Opening again drops the earlier socket, and with it its binding.
  close();
  fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  if (fd_ < 0) return false;
  int on = 1;
  bool ok = setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0 &&
            setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof bufferBytes) == 0 &&
            setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &bufferBytes, sizeof bufferBytes) == 0 &&
            setNonBlocking(fd_);
  // A socket with only some of its options set is not kept, so isOpen agrees with the result.
  if (!ok) close();
  return ok;
}

SocketResult UdpSocket::bind(uint16_t port) {
  if (fd_ < 0) return SocketResult::Failed;
  sockaddr_in address = toSockaddr({INADDR_ANY, port});
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    return SocketResult::Ok;
  }
  // A port in use has its own result, so that a caller can tell it from other failures.
  return errno == EADDRINUSE ? SocketResult::AddressInUse : SocketResult::Failed;
}

SocketResult UdpSocket::sendTo(const Ipv4Endpoint& to, const void* data, size_t size) {
  if (fd_ < 0) return SocketResult::Failed;
  sockaddr_in address = toSockaddr(to);
  ssize_t sent = ::sendto(fd_, data, size, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&address),
                          sizeof address);
  if (sent >= 0) return SocketResult::Ok;
  return errno == ENETDOWN ? SocketResult::NetworkDown : SocketResult::Failed;
}

size_t UdpSocket::receiveFrom(void* data, size_t capacity, Ipv4Endpoint* from) {
  if (fd_ < 0) return 0;
  sockaddr_in address{};
  socklen_t length = sizeof address;
  // MSG_TRUNC makes the call return the datagram's real length: 1500 bytes arriving for a capacity
  // of 512 give 1500, with 512 stored.
  ssize_t got =
      ::recvfrom(fd_, data, capacity, MSG_TRUNC, reinterpret_cast<sockaddr*>(&address), &length);
  // An empty datagram gives 0 too, just as when nothing waits.
  if (got <= 0 || address.sin_family != AF_INET) return 0;
  if (from) *from = fromSockaddr(address);
  return size_t(got);
}

uint16_t UdpSocket::localPort() const {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  // After a bind to port 0 this is how the port the system picked is found.
  if (fd_ < 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

void UdpSocket::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

TcpStream::~TcpStream() { close(); }

bool TcpStream::connect(const Ipv4Endpoint& to, uint32_t timeoutMs) {
  close();
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd_ < 0 || !setNonBlocking(fd_)) {
    close();
    return false;
  }
  sockaddr_in address = toSockaddr(to);
  // A non-blocking connect may finish at once; otherwise it reports EINPROGRESS and goes on in the
  // background.
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return true;
  int error = 0;
  socklen_t length = sizeof error;
  // Writable only means that the attempt has ended. SO_ERROR then tells whether it succeeded, so
  // it must be read after the wait.
  if (errno != EINPROGRESS || !waitFor(fd_, POLLOUT, timeoutMs) ||
      getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
    close();
    return false;
  }
  return true;
}

// Sends piece by piece, as one send may take only part of the data. The time-out applies to each
// wait and not to the whole transfer, and after a failure some of the bytes may already have gone
// out.
bool TcpStream::sendAll(const void* data, size_t size, uint32_t timeoutMs) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    if (fd_ < 0 || !waitFor(fd_, POLLOUT, timeoutMs)) return false;
    // MSG_NOSIGNAL turns a connection closed by the peer into an error return instead of a
    // SIGPIPE, which would end the process by default.
    ssize_t sent = ::send(fd_, bytes, size, MSG_NOSIGNAL);
    if (sent < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (sent <= 0) return false;
    bytes += sent;
    size -= size_t(sent);
  }
  return true;
}

int TcpStream::receive(void* data, size_t capacity, uint32_t timeoutMs) {
  if (fd_ < 0 || !waitFor(fd_, POLLIN, timeoutMs)) return -1;
  for (;;) {
    // The count is returned as an int, so one read is capped at what an int can hold.
    ssize_t got = ::recv(fd_, data, capacity > INT_MAX ? INT_MAX : capacity, 0);
    if (got < 0 && errno == EINTR) continue;
    return got < 0 ? -1 : int(got);
  }
}

void TcpStream::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

TcpListener::~TcpListener() { close(); }

bool TcpListener::listen(uint16_t port) {
  close();
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd_ < 0) return false;
  // Bound to the loop-back address, so other hosts cannot connect.
  sockaddr_in address = toSockaddr({INADDR_LOOPBACK, port});
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd_, 8) != 0 || !setNonBlocking(fd_)) {
    close();
    return false;
  }
  return true;
}

uint16_t TcpListener::port() const {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (fd_ < 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

bool TcpListener::accept(TcpStream* stream, uint32_t timeoutMs) {
  if (fd_ < 0 || !waitFor(fd_, POLLIN, timeoutMs)) return false;
  // On Linux an accepted socket does not inherit the listener's non-blocking mode, so both flags
  // are asked for again.
  int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) return false;
  // The stream's earlier connection is closed only now that a new one exists; a time-out leaves it
  // untouched.
  stream->close();
  stream->fd_ = fd;
  return true;
}

void TcpListener::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::optional<uint32_t> parseIpv4(std::string_view text) {
  char buffer[INET_ADDRSTRLEN];
  if (text.empty() || text.size() >= sizeof buffer) return std::nullopt;
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = 0;
  in_addr address{};
  // inet_pton wants all four decimal parts, so a short form such as "127.1" is refused.
  if (inet_pton(AF_INET, buffer, &address) != 1) return std::nullopt;
  return ntohl(address.s_addr);
}

std::optional<uint32_t> lookupHostIpv4(const std::string& name) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Naming one socket type keeps the system from listing each address once per type.
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found) return std::nullopt;
  // The AF_INET hint is what makes this cast valid.
  uint32_t address = ntohl(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(found);
  return address;
}

std::string hostName() {
  // The last byte is kept out of the call and stays zero, so the name ends even if it was cut.
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

std::optional<uint32_t> firstInterfaceIpv4() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return std::nullopt;
  std::optional<uint32_t> loopBack, other;
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    // An interface may have no address at all, and one with several addresses has several entries.
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    uint32_t address = ntohl(reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
    bool isLoopBack = (address >> 24) == 127;
    if (isLoopBack && !loopBack) loopBack = address;
    if (!isLoopBack && !other) other = address;
  }
  freeifaddrs(list);
  return other ? other : loopBack;
}

}  // namespace plat
