#include "tests/net/game/GoldenMessages.h"

#include "net/messages/NetMsg.h"
#include "net/status/NetStatusEncoding.h"
#include "tests/net/server/ServerMessages.h"

namespace gametest {
namespace {

using namespace NetMsg;

constexpr uint32_t kNoTargetValue = 0xFFFFFFFF;

std::string zeros(int count) { return std::string(size_t(count) * 2, '0'); }

const std::string kAnn = "416e6e" + zeros(14);  // "Ann" in a 17-byte name field

int buildObject(uint8_t* p) {
  uint8_t record[kObjectRecordSize];
  const int16_t values[3] = {100, -1, 0};
  NetStatusEncoding status;
  status.SetObjectType(NetStatusEncoding::kProjectileA);
  status.SetOwner(2);
  status.SetVelocity(500);
  ObjectRecord::build(record, Point3F(0, 0, 0), Point3F(0, 0, 0), values, status.GetUpdateBits());
  return CreateObject::build(p, 2, record);
}

int buildGroundRules(uint8_t* p) {
  GroundRules rules;
  rules.flyable[0] = 0x11223344;
  rules.flyable[1] = 0x55667788;
  rules.theatre = 3;
  rules.gameType = 2;
  rules.gameMode = 1;
  rules.difficulty = 2;
  rules.dateTime.date.set(1000);
  rules.dateTime.time.set(int32_t(3600000));
  rules.serverValue1 = 0.5f;
  rules.weather = 4;
  rules.slotCount = 8;
  rules.requiredAircraft = 47;
  rules.flags = GroundRules::kPlayerMarks | GroundRules::kTeamMarking | GroundRules::kShowEnemies;
  return GroundrulesAttached::build(p, rules);
}

int buildPlayers(uint8_t* p) {
  PlayerRecord bo;
  bo.name[0] = 'B';
  bo.name[1] = 'o';
  bo.aircraftType = 3;
  bo.id = 4;
  bo.side = 1;
  bo.squadron = 6;
  bo.guid = 10;
  return ActivePlayers::build(p, MSG_ACTIVE_PLAYERS, &bo, 1);
}

int buildDamage(uint8_t* p) {
  uint8_t zones[kDamageZones] = {};
  zones[0] = 10;
  zones[29] = 100;
  return PlayerDamage::build(p, 3, true, zones, true);
}

int buildScores(uint8_t* p) {
  ScoreDataEntry entry;
  entry.name[0] = 'A';
  entry.name[1] = 'n';
  entry.name[2] = 'n';
  entry.score = 2.5f;
  return ScoreDataAttached::build(p, 1, 3, 1, &entry);
}

}  // namespace

const std::vector<GoldenMessage>& goldenMessages() {
  static const uint32_t noTargets[8] = {1,
                                        kNoTargetValue,
                                        kNoTargetValue,
                                        kNoTargetValue,
                                        kNoTargetValue,
                                        kNoTargetValue,
                                        kNoTargetValue,
                                        kNoTargetValue};
  static const uint16_t owners[8] = {1, 2, 0, 0, 0, 0, 0, 0x100};
  static const uint8_t twoBytes[2] = {0x01, 0x01};
  static const RequestTargetDamage::Entry request{1, 2, 3, 0x0A0B0C0D};
  static const std::vector<GoldenMessage> table = {
      {0,
       [](uint8_t* p) {
         return JoinGame::build(p, 0x01020304, 5, "Ann", "Ann", 2, 7, 9, "pw", 1.5f, 2.0f);
       },
       "00000000"
       "04030201"
       "05000000" +
           kAnn + kAnn +
           "02"
           "07000000"
           "09000000"
           "7077" +
           zeros(14) +
           "0000c03f"
           "00000040"},
      {1, [](uint8_t* p) { return JoinGameRejected::build(p, kWrongPassword); },
       "01000000"
       "01000000"},
      {2, [](uint8_t* p) { return PlayerMessage::build(p, MSG_JOIN_GAME_SUCCEEDED, 7); },
       "02000000"
       "0700"},
      {3, [](uint8_t* p) { return RequestGroundrules::build(p, "abcdefghijklmnop"); },
       "03000000"
       "6162636465666768696a6b6c6d6e6f"
       "00"},
      {4, buildGroundRules,
       "04000000"
       "0201"
       "00"
       "44332211"
       "88776655"
       "0300"
       "02000000"
       "01000000"
       "02000000"
       "e8030000"
       "80ee3600"
       "0000003f"
       "00000000"
       "04"
       "08"
       "2f"
       "44010000"},
      {5, buildPlayers,
       "05000000"
       "0100"
       "426f" +
           zeros(15) +
           "03000000"
           "04"
           "01"
           "06000000"
           "00000000"
           "0a000000"},
      {6, [](uint8_t* p) { return Message::build(p, MSG_DATA_SPIGOT_ON); }, "06000000"},
      {7, [](uint8_t* p) { return Message::build(p, MSG_SPIGOT_ON_ACK); }, "07000000"},
      {8, [](uint8_t* p) { return Message::build(p, MSG_DATA_SPIGOT_OFF); }, "08000000"},
      {9,
       [](uint8_t* p) {
         return CreatePlayerPlane::build(p, 3, Point3F(1000, 40000, 150), Point3F(0, 0, 0),
                                         0xDEADBEEF);
       },
       "09000000"
       "0300"
       "04e204"
       "6a0053fc"
       "00"
       "01"
       "00000000"
       "efbeadde"},
      {10, buildObject,
       "0a000000"
       "0200"
       "000000"
       "00004e20"
       "0000"
       "00000000"
       "6400ffff0000"
       "2202"
       "00000000"},
      {11, [](uint8_t* p) { return PlayerMessage::build(p, MSG_DROP_PLAYER, 9); },
       "0b000000"
       "0900"},
      {12, [](uint8_t* p) { return PlayerMessage::build(p, MSG_ACTIVATE_PLAYER, 3); },
       "0c000000"
       "0300"},
      {13, [](uint8_t* p) { return DeleteObject::build(p, 0x42); },
       "0d000000"
       "42"},
      {14, [](uint8_t* p) { return Message::build(p, MSG_PLAYER_READY); }, "0e000000"},
      {15, [](uint8_t* p) { return PlayerMessage::build(p, MSG_PLAYER_LEAVING, 3); },
       "0f000000"
       "0300"},
      {16, [](uint8_t* p) { return Chat::build(p, "hi", 5, 3); },
       "10000000"
       "05000000"
       "0300"
       "686900"},
      {17, [](uint8_t* p) { return Go::build(p, 1000, 43200000); },
       "11000000"
       "e8030000"
       "002e9302"},
      {18, [](uint8_t* p) { return KillAwarded::build(p, 3, 4, 1.0f); },
       "12000000"
       "0300"
       "0400"
       "0000803f"},
      {19, buildDamage,
       "13000000"
       "0300"
       "010000e0"
       "0a6400"},
      {20, [](uint8_t* p) { return TargetDamage::build(p, 3, 0x1234, 2, 5, 0.5f, 1, 0xFFFF); },
       "14000000"
       "0300"
       "0000003f"
       "34120000"
       "02"
       "05"
       "01"
       "ffff"},
      {21, [](uint8_t* p) { return RequestTargetDamage::build(p, &request, 1); },
       "15000000"
       "0100"
       "010203"
       "0d0c0b0a"},
      {22, [](uint8_t* p) { return Message::build(p, MSG_SERVER_GOING_DOWN); }, "16000000"},
      {23, [](uint8_t* p) { return PlayerMessage::build(p, MSG_PLAYER_BOOTED, 9); },
       "17000000"
       "0900"},
      {24, [](uint8_t* p) { return Message::build(p, MSG_REQUEST_TARGET_LIST); }, "18000000"},
      {25, [](uint8_t* p) { return TargetList::build(p, 9, twoBytes); },
       "19000000"
       "0900"
       "0200"
       "0101" +
           zeros(50)},
      {26, [](uint8_t* p) { return PlayerMessage::build(p, MSG_BECOME_OBSERVER, 3); },
       "1a000000"
       "0300"},
      {27, [](uint8_t* p) { return testserver::buildGameOver(p, 60, 0); },
       "1b000000"
       "3c000000"
       "00000000"},
      {28, [](uint8_t* p) { return Message::build(p, MSG_REQUEST_SCORE_DATA); }, "1c000000"},
      {29, buildScores,
       "1d000000"
       "0100"
       "0300"
       "0100" +
           kAnn + "00002040" + zeros(189)},
      {30, [](uint8_t* p) { return Message::build(p, MSG_REQUEST_BULLET_DATA); }, "1e000000"},
      {31, [](uint8_t* p) { return BulletDataAttached::build(p, 3, 1000, 7, 2); },
       "1f000000"
       "0300"
       "e8030000"
       "0700"
       "0200"},
      {32, [](uint8_t* p) { return testserver::buildWeatherChange(p, 3); },
       "20000000"
       "03"},
      {33, [](uint8_t* p) { return LobbyData::build(p, "Ann", -1, 255, 0x0102); },
       "21000000" + kAnn +
           "ffffffff"
           "ff"
           "02010000"},
      {34, [](uint8_t* p) { return testserver::buildInactivePlayers(p, nullptr, 0); },
       "22000000"
       "0000"},
      {35, [](uint8_t* p) { return GrivonList::build(p, owners); },
       "23000000"
       "0100"
       "0200"
       "0000"
       "0000"
       "0000"
       "0000"
       "0000"
       "0001"},
      {36, [](uint8_t* p) { return CurrentTargets::build(p, 7, noTargets); },
       "24000000"
       "07000000"
       "01000000"
       "ffffffff"
       "ffffffff"
       "ffffffff"
       "ffffffff"
       "ffffffff"
       "ffffffff"
       "ffffffff"},
      {37, [](uint8_t* p) { return TargetDestroyed::build(p, MSG_TARGET_DESTROYED, 5); },
       "25000000"
       "05000000"},
      {38, [](uint8_t* p) { return TargetDestroyed::build(p, MSG_REQUEST_LANDMARK_DMG, 6); },
       "26000000"
       "06000000"},
      {39, [](uint8_t* p) { return PlayerMessage::build(p, MSG_REQUEST_BITMAP, 3); },
       "27000000"
       "0300"},
      {40,
       [](uint8_t* p) {
         return BitmapAttached::build(p, 0, 1, 0x10, 0x20, 3,
                                      reinterpret_cast<const uint8_t*>("abc"), 3);
       },
       "28000000"
       "00"
       "01"
       "10"
       "20"
       "03"
       "616263" +
           zeros(108)},
  };
  return table;
}

}  // namespace gametest
