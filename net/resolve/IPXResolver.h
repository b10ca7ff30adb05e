#pragma once
// Resolves "IPX:network - node:port" at once, inside resolve().

#include "net/resolve/AddressResolver.h"

namespace GenNet {

class IPXResolver final : public AddressResolver {
 public:
  bool initialise() override { return true; }
  void resolve(const char* text, ResolveCallback callback, void* context1, void* context2) override;
  bool poll() override { return false; }
};

// False when the text is not an IPX address text.
bool parseIpxAddressText(const char* text, NetAddress* out);

}  // namespace GenNet
