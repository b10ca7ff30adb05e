#pragma once
// The game's message set: 41 types carried on a session's reliable message
// layer, each a packed little-endian payload whose first u32 is the type.

#include <cstdint>

namespace NetMsg {

enum MessageType : uint32_t {
  MSG_JOIN_GAME = 0,
  MSG_JOIN_GAME_REJECTED = 1,
  MSG_JOIN_GAME_SUCCEEDED = 2,
  MSG_REQUEST_GROUNDRULES = 3,
  MSG_GROUNDRULES_ATTACHED = 4,
  MSG_ACTIVE_PLAYERS = 5,
  MSG_DATA_SPIGOT_ON = 6,
  MSG_SPIGOT_ON_ACK = 7,
  MSG_DATA_SPIGOT_OFF = 8,
  MSG_CREATE_PLAYER_PLANE = 9,
  MSG_CREATE_OBJECT = 10,
  MSG_DROP_PLAYER = 11,
  MSG_ACTIVATE_PLAYER = 12,
  MSG_DELETE_OBJECT = 13,
  MSG_PLAYER_READY = 14,
  MSG_PLAYER_LEAVING = 15,
  MSG_CHAT = 16,
  MSG_GO = 17,
  MSG_KILL_AWARDED = 18,
  MSG_PLAYER_DAMAGE = 19,
  MSG_TARGET_DAMAGE = 20,
  MSG_REQUEST_TARGET_DAMAGE = 21,
  MSG_SERVER_GOING_DOWN = 22,
  MSG_PLAYER_BOOTED = 23,
  MSG_REQUEST_TARGET_LIST = 24,
  MSG_TARGET_LIST = 25,
  MSG_BECOME_OBSERVER = 26,
  MSG_GAME_OVER = 27,
  MSG_REQUEST_SCORE_DATA = 28,
  MSG_SCORE_DATA_ATTACHED = 29,
  MSG_REQUEST_BULLET_DATA = 30,
  MSG_BULLET_DATA_ATTACHED = 31,
  MSG_WEATHER_CHANGE = 32,
  MSG_LOBBY_DATA = 33,
  MSG_INACTIVE_PLAYERS = 34,
  MSG_GRIVON_LIST = 35,
  MSG_CURRENT_TARGETS = 36,
  MSG_TARGET_DESTROYED = 37,
  MSG_REQUEST_LANDMARK_DMG = 38,
  MSG_REQUEST_BITMAP = 39,
  MSG_BITMAP_ATTACHED = 40,
};

inline constexpr uint32_t kMessageTypeCount = 41;

// The type's name for diagnostics; "MSG_UNKNOWN" outside the set.
const char* messageName(uint32_t type);

// The bytes of the type's fixed part (for a type with records or a text,
// the part before them); 0 outside the set.
int fixedLength(uint32_t type);

// Whether a received payload of `length` bytes holds everything its type's
// layout and its own counts say it has; false for a length below 4 and for
// a type outside the set.
bool isComplete(const uint8_t* payload, int length);

// Fields shared by several layouts.
inline constexpr int kNameSize = 17;      // pilot names
inline constexpr int kPasswordSize = 16;  // the game password in a join
inline constexpr int kPlayerRecordSize = 35;
inline constexpr int kScoreEntrySize = 21;
inline constexpr int kMaxScoreEntries = 10;
inline constexpr int kTargetDamageEntrySize = 7;
inline constexpr int kMaxTargetDamageEntries = 15;
inline constexpr int kTargetBitmapBytes = 52;
inline constexpr int kDamageZones = 30;
inline constexpr int kChatTextOffset = 10;
inline constexpr int kMaxChatText = 113;  // characters, before the terminator
inline constexpr int kObjectRecordSize = 21;
inline constexpr int kBitmapChunkBytes = 111;
inline constexpr int kMaxBitmapChunks = 255;

}  // namespace NetMsg
