#pragma once
// The values every host of the game must agree on: the game server, the
// clients and our test server compile this one header. None of them is a
// secret; they only keep strangers' datagrams and stale builds apart.

#include <cstdint>

namespace GameProtocol {

// The identifier browsers and advertisers of this game match.
inline constexpr uint8_t kGameId[16] = {'G', 'r', 'i', 'v', 'o', 'n', ' ', '3',
                                        'D', ' ', 'M', 'u', 'l', 't', 'i', 0};
// The game version that announcements carry and the ground rules repeat.
inline constexpr uint16_t kGameVersion = 258;
// The data a client hands over with its connect request.
inline constexpr uint8_t kConnectData[5] = {'G', '3', 'D', 1, 2};
inline constexpr int kConnectDataSize = 5;
// Mixed into every datagram's 16-bit check.
inline constexpr uint32_t kPacketChecksumMask = 0x5A3C96E1u;
// Mixed into the requester's clock to make a connect token.
inline constexpr uint32_t kConnectTokenMask = 0x6B1D2E47u;
// Mixed (complemented) with the player id into the data-consistency block.
inline constexpr uint32_t kDataChecksumMix = 0x3E1F5C27u;

}  // namespace GameProtocol
