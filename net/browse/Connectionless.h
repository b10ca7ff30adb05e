#pragma once
// Packets outside sessions (byte 2 = 255): finding and joining games, and
// the exchange with master servers. Offsets count from the start of the
// datagram; bytes 0-1 are the checksum.

#include "net/GameProtocol.h"

#include <cstdint>

namespace GenNet {

enum ConnectionlessType : uint8_t {
  kBrowseQuery = 0x1E,     // browser to advertiser
  kAnnouncement = 0x3C,    // advertiser to browser
  kConnectRequest = 0xA2,  // browser to advertiser
  kConnectAccept = 0xC9,   // advertiser to browser
  kGameListReply = 0xE7,   // master server to browser
  kMessageReply = 0xE9     // master server to browser
};

inline constexpr int kBrowseQueryBytes = 29;
inline constexpr int kAnnouncementHeader = 40;  // + the game data
inline constexpr int kConnectRequestBytes = 435;
inline constexpr int kConnectRequestHeader = 35;  // + the caller's data
inline constexpr int kConnectAcceptBytes = 10;
inline constexpr int kMasterAnnouncementBytes = 29;
inline constexpr int kGameListRequestBytes = 44;
inline constexpr int kGameListReplyHeader = 12;
inline constexpr int kMessageRequestBytes = 20;
inline constexpr int kMessageReplyHeader = 8;

// Master-server exchanges carry these words at byte 2 (requests) and 5 (replies).
inline constexpr uint16_t kGameListWord = 0x1010;
inline constexpr uint16_t kMessageWord = 0x1011;

// The connect token: the requester's clock mixed with a constant that every
// host of the game uses.
inline constexpr uint32_t kConnectTokenMask = GameProtocol::kConnectTokenMask;

// Two hosts talk when their versions agree in the upper 16 bits.
inline bool sameMajorVersion(uint32_t a, uint32_t b) { return (a >> 16) == (b >> 16); }

// Writes bytes 2-4 of a packet to a browser or advertiser.
inline void putConnectionlessHeader(uint8_t* packet, uint8_t tag, uint8_t type) {
  packet[2] = 0xFF;
  packet[3] = tag;
  packet[4] = type;
}

}  // namespace GenNet
