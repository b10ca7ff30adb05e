#pragma once
// The game's messages as the program and the shell library send them. Each
// is built in place in a free slot of the session's message layer (through
// `Wrap`) by a `build` operation that also serves tests and the test server,
// and sent by `sendIt`. Every sender returns false when there is no session,
// no free slot, or the layer refused the message.

#include "Core/code/Point.h"
#include "Core/code/UTDateTime.h"
#include "net/NetInterfaces.h"
#include "net/messages/NetMessageTypes.h"

#include <cstdint>

class GFXBitmap;

namespace NetMsg {

// A slot of the message layer, seen as a message; its payload is zeroed.
class Wrap {
 public:
  static NetSession* pNetSession;  // the session the messages use; null when not connected
  static void* pPlayerStub;        // kept for the shell; nothing reads it

  static void classSetup(NetSession* session, void* playerStub);
  // No slot without a session or when the layer has none free.
  static Wrap allocMsg();
  // Closes the session and forgets it.
  static void release();

  explicit operator bool() const { return slot_ != nullptr; }
  uint8_t* getpMsg() { return slot_->payload; }
  // Hands the slot to the layer with `length` payload bytes: true when it was
  // queued. A refused slot is given back.
  bool send(int length);
  // Not supported: gives the slot back and sends nothing.
  bool broadcast(int length);

 private:
  Wrap(NetMessageLayer* layer, NetMessageSlot* slot) : layer_(layer), slot_(slot) {}
  NetMessageLayer* layer_ = nullptr;
  NetMessageSlot* slot_ = nullptr;
};

// The slot's whole payload, for the build operations.
inline constexpr int kPayloadSize = kNetMaxMessagePayload;

// Why the server refused a join.
enum WhyRejected : uint32_t { kGameFull = 0, kWrongPassword = 1, kGameStarted = 2, kOther = 3 };

struct Message {  // the type alone (6, 7, 8, 14, 22, 24, 28, 30)
  static int build(uint8_t* payload, MessageType type);
  static bool sendIt(MessageType type);
};

struct PlayerMessage {  // a player id (2, 11, 12, 15, 23, 26, 39)
  static int build(uint8_t* payload, MessageType type, int16_t id);
  static bool sendIt(MessageType type, int16_t id, bool broadcast = false);
};

struct JoinGame {
  static int build(uint8_t* payload, int32_t guid, int32_t id, const char* name, const char* name2,
                   uint8_t side, uint32_t aircraftType, int32_t squadron, const char* password,
                   float adjustedKills, float secondScore);
  static bool sendIt(int32_t guid, int32_t id, const char* name, const char* name2, uint8_t side,
                     uint32_t aircraftType, int32_t squadron, const char* password,
                     float adjustedKills, float secondScore, bool broadcast = false);
};

struct JoinGameRejected {
  static int build(uint8_t* payload, WhyRejected reason);
  static bool sendIt(WhyRejected reason);
};

struct JoinGameSucceeded {
  static bool sendIt(int16_t id) { return PlayerMessage::sendIt(MSG_JOIN_GAME_SUCCEEDED, id); }
};

struct RequestGroundrules {
  static int build(uint8_t* payload, const char* password);
  static bool sendIt(const char* password);
};

// The ground rules as fields; the flags word carries the eight rule bits.
struct GroundRules {
  static constexpr uint32_t kFlag2 = 0x2, kPlayerMarks = 0x4, kFlag8 = 0x8, kFlag10 = 0x10,
                            kFlag20 = 0x20, kTeamMarking = 0x40, kFlag80 = 0x80,
                            kShowEnemies = 0x100, kFlag200 = 0x200;
  uint16_t version = 258;
  uint8_t passwordRefused = 0;
  uint32_t flyable[2] = {};
  int16_t theatre = 0;
  uint32_t gameType = 0;
  uint32_t gameMode = 0;
  uint32_t difficulty = 0;
  UTDateTime dateTime;
  float serverValue1 = 0.0f;
  float serverValue2 = 0.0f;
  int8_t weather = 0;
  int8_t slotCount = 1;
  int8_t requiredAircraft = 47;
  uint32_t flags = 0;

  static GroundRules decode(const uint8_t* payload);
};

struct GroundrulesAttached {
  static int build(uint8_t* payload, const GroundRules& rules);
  static bool sendIt(const GroundRules& rules);
};

// One player of MSG_ACTIVE_PLAYERS and MSG_INACTIVE_PLAYERS.
struct PlayerRecord {
  char name[kNameSize + 1] = {};
  uint32_t aircraftType = 47;
  uint8_t id = 0;
  uint8_t side = 0;
  int32_t squadron = 0;
  float adjustedKills = 0.0f;
  int32_t guid = 0;

  static PlayerRecord decode(const uint8_t* record);  // the name is terminated
};

struct ActivePlayers {
  static constexpr int kPerMessage = 2;
  // At most two records (more are not built).
  static int build(uint8_t* payload, MessageType type, const PlayerRecord* records, int count);
  // As many messages as the records need; true at once for none.
  static bool sendIt(const PlayerRecord* records, int count);
};

struct CreatePlayerPlane {
  static int build(uint8_t* payload, int16_t id, const Point3F& position, const Point3F& angles,
                   uint32_t checksum);
  // The checksum of the player's game files, mixed with the id.
  static bool sendIt(int16_t id, const Point3F& position, const Point3F& angles);
};

// The 21-byte object record of MSG_CREATE_OBJECT.
struct ObjectRecord {
  static void build(uint8_t* record, const Point3F& position, const Point3F& angles,
                    const int16_t values[3], uint16_t status);
};

struct CreateObject {
  static int build(uint8_t* payload, int16_t owner, const uint8_t* record);
  static bool sendIt(int16_t owner, const uint8_t* record, bool broadcast = false);
};

struct DeleteObject {
  static int build(uint8_t* payload, uint8_t objectId);
  static bool sendIt(uint8_t objectId);
};

struct Chat {
  // At most 113 characters and the terminator: 124 bytes at most.
  static int build(uint8_t* payload, const char* text, int colour, int senderId);
  static bool sendIt(const char* text, int colour, int senderId, bool broadcast = false);
};

struct Go {
  static int build(uint8_t* payload, uint32_t date, uint32_t timeOfDay);
  static bool sendIt(uint32_t date, uint32_t timeOfDay);
};

struct KillAwarded {
  static int build(uint8_t* payload, int16_t credited, int16_t shotDown, float points);
  static bool sendIt(int16_t credited, int16_t shotDown, float points);
};

struct PlayerDamage {
  // One byte per damaged zone, in zone order; bit 31 a full update, bit 30
  // a trailing zero byte.
  static int build(uint8_t* payload, int16_t id, bool full, const uint8_t damage[kDamageZones],
                   bool trailing);
  static bool sendIt(int16_t id, bool full, const uint8_t damage[kDamageZones], bool trailing);
};

struct TargetDamage {
  static int build(uint8_t* payload, int16_t attacker, uint32_t targetId, uint8_t targetClass,
                   uint8_t targetType, float damage, uint8_t flag, uint16_t landmark);
  static bool sendIt(int16_t attacker, uint32_t targetId, uint8_t targetClass, uint8_t targetType,
                     float damage, uint8_t flag, uint16_t landmark);
};

// Requests wait in a queue of up to 15 and go together in one message.
struct RequestTargetDamage {
  struct Entry {
    uint8_t a, b, c;
    uint32_t d;
  };
  static int build(uint8_t* payload, const Entry* entries, int count);
  // Sends the 15 waiting first when the queue is full; false when the
  // request could not be queued (the queue full and no slot free).
  static bool queue(uint8_t a, uint8_t b, uint8_t c, uint32_t d);
  // Sends what waits; the queue keeps it when no slot is free.
  static bool flush();
  static int queued();
  static void clear();
};

struct TargetList {
  static constexpr int kMaxLandmarks = kTargetBitmapBytes * 8;
  static int build(uint8_t* payload, int32_t landmarkCount, const uint8_t* bitmap);
  static bool sendIt(int32_t landmarkCount, const uint8_t* bitmap);
};

struct BecomeObserver {
  static bool sendIt(int16_t id) { return PlayerMessage::sendIt(MSG_BECOME_OBSERVER, id); }
};

struct RequestScoreData {
  static bool sendIt() { return Message::sendIt(MSG_REQUEST_SCORE_DATA); }
};

struct ScoreDataEntry {
  char name[kNameSize + 1] = {};
  float score = 0.0f;
};

struct ScoreDataAttached {
  static int build(uint8_t* payload, int16_t count, uint16_t category, uint16_t decimals,
                   const ScoreDataEntry* entries);
  static bool sendIt(int16_t count, uint16_t category, uint16_t decimals,
                     const ScoreDataEntry* entries);
};

struct BulletDataAttached {
  static int build(uint8_t* payload, int16_t id, uint32_t shots, uint16_t airHits,
                   uint16_t groundHits);
  static bool sendIt(int16_t id, uint32_t shots, uint16_t airHits, uint16_t groundHits);
};

struct LobbyData {
  static int build(uint8_t* payload, const char* name, int32_t aircraftType, uint8_t side,
                   int32_t guid);
  static bool sendIt(const char* name, int32_t aircraftType, uint8_t side, int32_t guid);
};

struct GrivonList {
  static int build(uint8_t* payload, const uint16_t owners[8]);
  static bool sendIt(const uint16_t owners[8]);
};

struct CurrentTargets {
  static int build(uint8_t* payload, uint32_t value, const uint32_t targets[8]);
  static bool sendIt(uint32_t value, const uint32_t targets[8]);
};

struct TargetDestroyed {
  static int build(uint8_t* payload, MessageType type, uint32_t landmark);
  static bool sendIt(uint32_t landmark);
};

struct RequestLandmarkDamage {
  static bool sendIt(uint32_t landmark);
};

struct RequestBitmap {
  static bool sendIt(int16_t id) { return PlayerMessage::sendIt(MSG_REQUEST_BITMAP, id); }
};

struct BitmapAttached {
  static int build(uint8_t* payload, uint8_t index, uint8_t count, uint8_t info1, uint8_t info2,
                   uint8_t playerId, const uint8_t* bytes, int length);
  // The picture's rows run-length coded, in chunks (net/messages/BitmapChunks.h):
  // false for a picture the chunks cannot carry, or when a chunk finds no slot.
  static bool sendIt(uint8_t playerId, const GFXBitmap* bitmap);
  // The compressed image in chunks of 111 bytes; more than 255 chunks are
  // refused, and a chunk without a slot ends the sending with false.
  static bool sendChunks(uint8_t playerId, const uint8_t* data, int length, uint8_t info1,
                         uint8_t info2);
};

}  // namespace NetMsg
