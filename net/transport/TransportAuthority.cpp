#include "net/transport/TransportAuthority.h"

#include "Core/code/AsciiCase.h"
#include "net/resolve/SocketRefCount.h"
#include "net/transport/IPXTransport.h"
#include "net/transport/UDPTransport.h"

#include <cstring>

namespace GenNet {
namespace {

bool startsWith(const char* name, const char* prefix) {
  return name && std::strlen(name) >= 3 && equalIgnoringCase(name, prefix, 3);
}

template <class Transport>
int openTransport(NetTransport** out, uint16_t port) {
  auto* transport = new Transport();
  *out = transport;
  int status = transport->open(port);
  if (status != NetStatus::kOk) {
    delete transport;
    *out = nullptr;
  }
  return status;
}

}  // namespace

int TransportAuthority::enumTransports(const char** names, int max) {
  if (max <= 0 || !names) return 0;
  names[0] = "UDP";
  if (max < 2) return 1;
  names[1] = "IPX";
  return 2;
}

bool TransportAuthority::canLoad() { return socketsCanLoad(); }

int TransportAuthority::createTransport(NetTransport** out, const char* name, uint16_t port) {
  if (!out) return NetStatus::kInvalidParameter;
  if (startsWith(name, "UDP")) return openTransport<UDPTransport>(out, port);
  if (startsWith(name, "IPX")) return openTransport<IPXTransport>(out, port);
  return NetStatus::kNoSuchTransport;
}

}  // namespace GenNet

NetTransportAuthority* getNetTransportAuthority() {
  static GenNet::TransportAuthority authority;
  return &authority;
}
