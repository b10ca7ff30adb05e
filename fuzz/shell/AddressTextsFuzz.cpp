// Address texts as any bytes, as a user types them, a launch file or a
// directory server's listing gives them: the UDP and IPX resolvers' parsers
// (the IPX resolver whole: its texts resolve at once; the UDP resolver's
// host names are never looked up here) and the Game Finder's directory
// server and game address checks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzFiles.h"
#include "net/resolve/IPXResolver.h"
#include "net/resolve/UDPResolver.h"
#include "shell/multiplayer/MetaServerQuery.h"

namespace {

void resolved(void* context, void*, const GenNet::NetAddress* address) {
  if (address && GenNet::addressFamily(address->bytes) != GenNet::kFamilyIpx) __builtin_trap();
  *static_cast<int*>(context) += 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string host;
  uint16_t port = 0;
  if (GenNet::parseUdpAddressText(text.c_str(), &host, &port))
    fuzzTouch(reinterpret_cast<const uint8_t*>(host.data()), host.size());
  GenNet::NetAddress ipx;
  GenNet::parseIpxAddressText(text.c_str(), &ipx);
  GenNet::IPXResolver resolver;
  int calls = 0;
  resolver.resolve(text.c_str(), resolved, &calls, nullptr);
  if (calls != 1) __builtin_trap();  // an IPX text is answered at once, taken or not

  if (KVShell::parseMetaServerText(text, &host, &port) && port == 0) __builtin_trap();
  if (KVShell::isDottedUdpAddress(text) && text.size() < 13) __builtin_trap();  // "UDP:0.0.0.0:1"
  return 0;
}
