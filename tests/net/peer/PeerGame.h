#pragma once
// What the test peer and its clients agree on: the game they find each
// other by, and the words that end a conversation.

#include "net/NetInterfaces.h"

#include <cstdint>
#include <cstring>

namespace netpeer {

inline constexpr uint8_t kGameId[16] = {'u', 'l', 'm', 'a', 'r', 'a', ' ', 'n',
                                        'e', 't', 'p', 'e', 'e', 'r', 0,   1};
inline constexpr uint32_t kGameFlags = 1;
inline constexpr uint32_t kGameValue = 258;
inline constexpr const char kGameText[] = "netpeer test game";
// A client sends this last; the peer echoes it, closes the session and,
// when no session is left, exits.
inline constexpr const char kGoodbye[] = "goodbye";

// Both ends go as fast as the protocol lets them.
inline NetTransportParams fastParameters() {
  NetTransportParams params;
  params.sendRate = 4096;
  params.receiveRate = 4096;
  params.packetSize = 512;
  return params;
}

}  // namespace netpeer
