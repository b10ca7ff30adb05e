#include "net/resolve/UDPResolver.h"

#include "Core/code/AsciiCase.h"
#include "platform/Socket.h"

#include <cctype>
#include <cstring>

namespace GenNet {

bool parseUdpAddressText(const char* text, std::string* host, uint16_t* port) {
  if (!text) return false;
  while (*text && std::isspace(static_cast<unsigned char>(*text))) ++text;
  if (!equalIgnoringCase(text, "UDP:", 4)) return false;
  const char* start = text + 4;
  const char* colon = std::strchr(start, ':');
  if (!colon) return false;
  size_t length = size_t(colon - start);
  if (length == 0 || length > UDPResolver::kLongestHost) return false;
  uint32_t value = 0;
  const char* digit = colon + 1;
  for (; std::isdigit(static_cast<unsigned char>(*digit)); ++digit) {
    value = value * 10 + uint32_t(*digit - '0');
    if (value > 0xFFFF) return false;
  }
  if (value == 0) return false;
  host->assign(start, length);
  *port = uint16_t(value);
  return true;
}

void UDPResolver::resolve(const char* text, ResolveCallback callback, void* context1,
                          void* context2) {
  Request request;
  if (!parseUdpAddressText(text, &request.host, &request.port)) {
    callback(context1, context2, nullptr);
    return;
  }
  if (std::optional<uint32_t> dotted = plat::parseIpv4(request.host)) {
    NetAddress address = inetAddress(*dotted, request.port);
    callback(context1, context2, &address);
    return;
  }
  request.callback = callback;
  request.context1 = context1;
  request.context2 = context2;
  queue_.push_front(std::move(request));
}

bool UDPResolver::poll() {
  bool busy = false;
  for (Slot& slot : slots_) {
    if (slot.lookup) {
      busy = true;
      continue;
    }
    if (queue_.empty()) continue;
    Request request = std::move(queue_.front());
    queue_.pop_front();
    slot.lookup = startHostLookup(request.host);
    if (!slot.lookup) break;  // dropped; no further look-up this poll
    slot.request = std::move(request);
    busy = true;
  }
  for (Slot& slot : slots_) {
    if (!slot.lookup || !slot.lookup->isDone()) continue;
    std::optional<uint32_t> found = slot.lookup->address();
    Request request = std::move(slot.request);
    slot.lookup.reset();
    if (found) {
      NetAddress address = inetAddress(*found, request.port);
      request.callback(request.context1, request.context2, &address);
    } else {
      request.callback(request.context1, request.context2, nullptr);
    }
  }
  return busy;
}

}  // namespace GenNet
