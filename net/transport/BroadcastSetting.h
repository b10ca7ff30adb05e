#pragma once
// Where broadcast datagrams go: the machine setting "broadcast address"
// (default 255.255.255.255; "off" sends none).

#include <cstdint>
#include <optional>

namespace GenNet {

std::optional<uint32_t> broadcastAddressSetting();

}  // namespace GenNet
