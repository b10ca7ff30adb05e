#include "net/transport/BroadcastSetting.h"

#include "platform/Settings.h"
#include "platform/Socket.h"

#include <string>

namespace GenNet {
namespace {
constexpr const char* kSettingsKey = "Software\\Qorvel\\Grivon 3D Multiplayer";
constexpr const char* kBroadcastValue = "broadcast address";
constexpr uint32_t kDefaultBroadcast = 0xFFFFFFFFu;  // 255.255.255.255
}  // namespace

std::optional<uint32_t> broadcastAddressSetting() {
  std::optional<std::string> text = plat::readSetting(kSettingsKey, kBroadcastValue);
  if (!text || text->empty()) return kDefaultBroadcast;
  // Anything that is not an address turns broadcasting off rather than
  // sending to a guess.
  return plat::parseIpv4(*text);
}

}  // namespace GenNet
