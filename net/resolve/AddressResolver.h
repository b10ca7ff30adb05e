#pragma once
// Turns address texts ("UDP:host:port", "IPX:network - node:port") into
// addresses. Callbacks run inside resolve() or poll(), never elsewhere.

#include "net/transport/NetAddress.h"

namespace GenNet {

// `address` is null when the text does not resolve.
using ResolveCallback = void (*)(void* context1, void* context2, const NetAddress* address);

class AddressResolver {
 public:
  virtual ~AddressResolver() = default;
  virtual bool initialise() = 0;
  virtual void resolve(const char* text, ResolveCallback callback, void* context1,
                       void* context2) = 0;
  virtual bool poll() = 0;  // true while lookups are running
};

}  // namespace GenNet
