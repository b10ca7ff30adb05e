#pragma once
// Resolves "UDP:host:port". A dotted address resolves at once; a host name
// is looked up on a worker, at most four at a time, newest request first,
// and its callback comes from poll().

#include "net/resolve/AddressResolver.h"
#include "net/resolve/HostLookup.h"

#include <deque>
#include <memory>
#include <string>

namespace GenNet {

class UDPResolver final : public AddressResolver {
 public:
  UDPResolver() = default;
  ~UDPResolver() override = default;

  bool initialise() override { return true; }
  void resolve(const char* text, ResolveCallback callback, void* context1, void* context2) override;
  bool poll() override;

  static constexpr int kSlots = 4;
  static constexpr size_t kLongestHost = 64;

 private:
  struct Request {
    uint16_t port = 0;
    std::string host;
    ResolveCallback callback = nullptr;
    void* context1 = nullptr;
    void* context2 = nullptr;
  };
  struct Slot {
    std::unique_ptr<HostLookup> lookup;
    Request request;
  };

  Slot slots_[kSlots];
  std::deque<Request> queue_;
};

// Splits "UDP:host:port" (leading white space, any case): false when malformed.
bool parseUdpAddressText(const char* text, std::string* host, uint16_t* port);

}  // namespace GenNet
