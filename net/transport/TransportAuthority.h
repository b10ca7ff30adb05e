#pragma once
// The one authority of the program: makes transports by name.

#include "net/NetInterfaces.h"

namespace GenNet {

class TransportAuthority final : public NetTransportAuthority {
 public:
  int enumTransports(const char** names, int max) override;
  bool canLoad() override;
  int createTransport(NetTransport** out, const char* name, uint16_t port) override;
  uint32_t getVersion() override { return kVersion; }

  // The upper 16 bits are the protocol's major version: hosts talk only
  // when those agree.
  static constexpr uint32_t kVersion = 256;
};

}  // namespace GenNet
