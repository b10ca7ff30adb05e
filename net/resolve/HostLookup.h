#pragma once
// One host-name look-up running on a worker thread. Destroying it abandons
// the look-up; the worker finishes on its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace GenNet {

class HostLookup {
 public:
  virtual ~HostLookup() = default;
  virtual bool isDone() = 0;
  virtual std::optional<uint32_t> address() = 0;  // once done; IPv4, host order
};

using HostLookupStarter = std::function<std::unique_ptr<HostLookup>(const std::string& name)>;

// Null when no look-up can be started.
std::unique_ptr<HostLookup> startHostLookup(const std::string& name);
// Tests put a backend of their own here; an empty one restores the system's.
void setHostLookupStarter(HostLookupStarter starter);

}  // namespace GenNet
