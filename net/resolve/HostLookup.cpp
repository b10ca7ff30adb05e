#include "net/resolve/HostLookup.h"

#include "platform/Socket.h"

#include <mutex>
#include <system_error>
#include <thread>

namespace GenNet {
namespace {

struct LookupState {
  std::mutex mutex;
  bool done = false;
  std::optional<uint32_t> address;
};

class ThreadLookup final : public HostLookup {
 public:
  explicit ThreadLookup(std::shared_ptr<LookupState> state) : state_(std::move(state)) {}
  bool isDone() override {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->done;
  }
  std::optional<uint32_t> address() override {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->address;
  }

 private:
  std::shared_ptr<LookupState> state_;
};

std::unique_ptr<HostLookup> startThreadLookup(const std::string& name) {
  auto state = std::make_shared<LookupState>();
  try {
    std::thread([state, name] {
      std::optional<uint32_t> found = plat::lookupHostIpv4(name);
      std::lock_guard<std::mutex> lock(state->mutex);
      state->address = found;
      state->done = true;
    }).detach();
  } catch (const std::system_error&) {
    return nullptr;
  }
  return std::make_unique<ThreadLookup>(state);
}

HostLookupStarter& starter() {
  static HostLookupStarter current;
  return current;
}

}  // namespace

std::unique_ptr<HostLookup> startHostLookup(const std::string& name) {
  if (starter()) return starter()(name);
  return startThreadLookup(name);
}

void setHostLookupStarter(HostLookupStarter replacement) { starter() = std::move(replacement); }

}  // namespace GenNet
