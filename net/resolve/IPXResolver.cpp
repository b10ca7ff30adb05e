#include "net/resolve/IPXResolver.h"

#include "Core/code/AsciiCase.h"

#include <cctype>
#include <cstring>

namespace GenNet {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads up to `most` bytes as digit pairs from `text`; the count read, or -1
// below `fewest`.
int readHexBytes(const char* text, uint8_t* out, int fewest, int most) {
  int count = 0;
  while (count < most) {
    int high = hexValue(text[0]);
    int low = high < 0 ? -1 : hexValue(text[1]);
    if (low < 0) break;
    out[count++] = uint8_t(high << 4 | low);
    text += 2;
  }
  return count < fewest ? -1 : count;
}

const char* skipNonHex(const char* text) {
  while (*text && hexValue(*text) < 0) ++text;
  return text;
}

}  // namespace

bool parseIpxAddressText(const char* text, NetAddress* out) {
  if (!text) return false;
  while (*text && std::isspace(static_cast<unsigned char>(*text))) ++text;
  if (!equalIgnoringCase(text, "IPX:", 4)) return false;
  const char* body = text + 4;
  const char* colon = std::strchr(body, ':');
  if (!colon) return false;
  uint32_t port = 0;
  for (const char* digit = colon + 1; std::isdigit(static_cast<unsigned char>(*digit)); ++digit) {
    port = port * 10 + uint32_t(*digit - '0');
    if (port > 0xFFFF) return false;
  }
  if (port == 0) return false;
  uint8_t network[4];
  const char* at = skipNonHex(body);
  if (readHexBytes(at, network, 4, 4) < 0) return false;
  at = skipNonHex(at + 8);
  uint8_t read[6] = {};
  int count = readHexBytes(at, read, 5, 6);
  if (count < 0) return false;
  uint8_t node[6] = {};
  std::memcpy(node + (6 - count), read, size_t(count));
  *out = ipxAddress(network, node, uint16_t(port));
  return true;
}

void IPXResolver::resolve(const char* text, ResolveCallback callback, void* context1,
                          void* context2) {
  NetAddress address;
  if (parseIpxAddressText(text, &address)) {
    callback(context1, context2, &address);
  } else {
    callback(context1, context2, nullptr);
  }
}

}  // namespace GenNet
