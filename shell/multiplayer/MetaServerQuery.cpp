#include "shell/multiplayer/MetaServerQuery.h"

#include "net/NetInterfaces.h"
#include "platform/Clock.h"
#include "platform/Socket.h"
#include "shell/multiplayer/MetaServerReply.h"

#include <strings.h>

#include <charconv>

namespace KVShell {

namespace {

constexpr size_t kLongestHost = 256;

bool parsePort(std::string_view text, uint16_t* port) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  if (value < 1 || value > 65535) return false;
  *port = uint16_t(value);
  return true;
}

bool parseAddressText(const std::string& text, const char* scheme, std::string* host,
                      uint16_t* port) {
  if (text.size() < 4 || strncasecmp(text.c_str(), scheme, 4) != 0) return false;
  const std::string_view rest = std::string_view(text).substr(4);
  const size_t colon = rest.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > kLongestHost) return false;
  *host = std::string(rest.substr(0, colon));
  return parsePort(rest.substr(colon + 1), port);
}

// Milliseconds left before `deadline`, 0 once it has passed.
uint32_t msLeft(uint32_t deadline) {
  const int32_t left = plat::tickDiff(deadline, plat::tickMs());
  return left > 0 ? uint32_t(left) : 0;
}

// Reads exactly `size` bytes, across as many segments as they come in.
bool receiveAll(plat::TcpStream& stream, uint8_t* data, size_t size, uint32_t deadline) {
  size_t got = 0;
  while (got < size) {
    const uint32_t left = msLeft(deadline);
    if (left == 0) return false;
    const int n = stream.receive(data + got, size - got, left);
    if (n <= 0) return false;
    got += size_t(n);
  }
  return true;
}

}  // namespace

bool parseMetaServerText(const std::string& text, std::string* host, uint16_t* port) {
  return parseAddressText(text, "TCP:", host, port);
}

bool isDottedUdpAddress(const std::string& text) {
  std::string host;
  uint16_t port = 0;
  return parseAddressText(text, "UDP:", &host, &port) && plat::parseIpv4(host).has_value();
}

int MetaServerQuery::query(const std::vector<std::string>& servers) {
  replies_.clear();
  if (!GenNet::WSAaddRef()) return 0;
  replies_.resize(servers.size());
  int total = 0;
  for (size_t i = 0; i < servers.size(); ++i) {
    replies_[i] = askServer(servers[i]);
    if (!replies_[i].empty()) total += metaReplyEntryCount(replies_[i].data(), replies_[i].size());
  }
  GenNet::WSAreleaseRef();
  return total;
}

std::vector<uint8_t> MetaServerQuery::askServer(const std::string& server) const {
  std::string host;
  uint16_t port = 0;
  if (!parseMetaServerText(server, &host, &port)) return {};
  std::optional<uint32_t> address = plat::parseIpv4(host);
  if (!address) address = plat::lookupHostIpv4(host);
  if (!address) return {};

  const uint32_t deadline = plat::tickMs() + kServerTimeoutMs;
  plat::TcpStream stream;  // closed when this returns, whatever the outcome
  if (!stream.connect({*address, port}, kServerTimeoutMs)) return {};
  const std::vector<uint8_t> request = buildMetaListRequest();
  if (!stream.sendAll(request.data(), request.size(), msLeft(deadline))) return {};

  uint8_t first4[4];
  if (!receiveAll(stream, first4, 4, deadline)) return {};
  const uint32_t length = metaReplyLength(first4);
  if (length == 0) return {};
  std::vector<uint8_t> reply(length);
  std::copy(first4, first4 + 4, reply.begin());
  if (!receiveAll(stream, reply.data() + 4, length - 4, deadline)) return {};
  if (metaReplyEntryCount(reply.data(), reply.size()) < 0) return {};
  return reply;
}

std::string MetaServerQuery::entryText(int index) const {
  if (index < 0) return {};
  int base = 0;
  for (const std::vector<uint8_t>& reply : replies_) {
    if (reply.empty()) continue;
    const int count = metaReplyEntryCount(reply.data(), reply.size());
    if (index < base + count)
      return metaReplyEntryAddress(reply.data(), reply.size(), index - base);
    base += count;
  }
  return {};
}

std::vector<std::string> MetaServerQuery::gameAddresses() const {
  std::vector<std::string> addresses;
  for (const std::vector<uint8_t>& reply : replies_) {
    for (std::string& text : metaReplyAddresses(reply.data(), reply.size())) {
      if (addresses.size() >= size_t(kMostGameAddresses)) return addresses;
      if (isDottedUdpAddress(text)) addresses.push_back(std::move(text));
    }
  }
  return addresses;
}

}  // namespace KVShell
