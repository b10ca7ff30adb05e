// The client's handling of the messages that arrive during a flight.

#include "net/chat/Chat.h"
#include "net/game/GameData.h"
#include "net/handlers/NetMessageDispatch.h"
#include "net/messages/NetMsg.h"
#include "net/status/NetStatusEncoding.h"
#include "net/targets/MPTargetMgr.h"
#include "records/PilotManager.h"
#include "services/frame/GameGlobals.h"
#include "tests/net/game/GameTestSupport.h"
#include "tests/net/game/GoldenMessages.h"
#include "tests/net/server/ServerMessages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace NetMsg;

class Dispatch : public gametest::NetGameTest {
 protected:
  template <typename Build>
  bool dispatch(Build build) {
    uint8_t payload[kPayloadSize] = {};
    const int length = build(payload);
    return dispatchNetMessage(payload, length);
  }
  // The type and owner are packed into the status bits of the record, and the owner is also given
  // to the message itself. The vector starts at full payload size to give the builder room and is
  // then cut to the returned length.
  std::vector<uint8_t> objectMessage(int type, int owner) {
    uint8_t record[kObjectRecordSize] = {};
    const int16_t values[3] = {};
    NetStatusEncoding status;
    status.SetObjectType(type);
    status.SetOwner(owner);
    ObjectRecord::build(record, Point3F(10, 10, 10), Point3F(0, 0, 0), values,
                        status.GetUpdateBits());
    std::vector<uint8_t> payload(kPayloadSize);
    payload.resize(size_t(CreateObject::build(payload.data(), int16_t(owner), record)));
    return payload;
  }
  std::string lastChat() const {
    // The leading colons are needed because NetMsg, whose names are also in scope here, has a Chat
    // of its own.
    return ::Chat::logSize ? std::string(::Chat::log[::Chat::logSize - 1]) : std::string();
  }
};

TEST_F(Dispatch, TypesWithoutAHandlerAndShortMessagesAreNotHandled) {
  for (const gametest::GoldenMessage& golden : gametest::goldenMessages()) {
    uint8_t payload[kPayloadSize] = {};
    const int length = golden.build(payload);
    // The types listed here are those for which a complete message is still reported as not
    // handled.
    const bool handled = golden.type != 3 && golden.type != 6 && golden.type != 9 &&
                         golden.type != 12 && golden.type != 14 && golden.type != 21 &&
                         golden.type != 24 && golden.type != 28 && golden.type != 31 &&
                         golden.type != 38 && golden.type != 39;
    EXPECT_EQ(dispatchNetMessage(payload, length), handled) << messageName(golden.type);
  }
  // The type is read from the first four bytes, low byte first: 41 lies past the known types, and
  // four 0xFF bytes make -1 when signed, which would index before a table.
  const uint8_t outside[8] = {41, 0, 0, 0};
  const uint8_t negative[8] = {0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_FALSE(dispatchNetMessage(outside, 8));
  EXPECT_FALSE(dispatchNetMessage(negative, 8));
}

// Every type at every length below its own, each in a heap block of exactly
// that size, so that a read past it is caught by the sanitizer. Below its
// layout a message is dropped and changes nothing; a chat line without its
// terminator and a score list with fewer bytes than the field are whole.
TEST_F(Dispatch, EveryTypeCutShortChangesNothing) {
  // Pilots, aircraft, the spigot flag and the slots are set up so that a handler that wrongly ran
  // on a short message would have something to change.
  addPilot(3, "Ann");
  addPilot(4, "Bob");
  world_.aircraft = {3, 4};
  gameData().spigotOn = 1;
  gameData().gameType = kDadAdoRizuze;
  gameData().slotCount = 8;
  for (const gametest::GoldenMessage& golden : gametest::goldenMessages()) {
    uint8_t full[kPayloadSize] = {};
    const int length = golden.build(full);
    // A chat line needs just its fixed part and a score list ten bytes plus one entry; the other
    // types need their full length.
    const int needed = golden.type == MSG_CHAT                  ? fixedLength(MSG_CHAT)
                       : golden.type == MSG_SCORE_DATA_ATTACHED ? 10 + kScoreEntrySize
                                                                : length;
    for (int cut = 0; cut < length; ++cut) {
      // At a cut of 0 the vector is empty and its pointer may be null, so the length has to be
      // tested before the first byte is read.
      std::vector<uint8_t> block(full, full + cut);
      const bool handled = dispatchNetMessage(block.data(), cut);
      if (cut < needed) {
        EXPECT_FALSE(handled) << messageName(golden.type) << " " << cut;
      }
    }
  }
  EXPECT_TRUE(world_.calls.empty());
  // The text begins at byte 10, so eleven bytes give "h" and twelve give "hi"; the shorter cuts
  // add no line.
  ASSERT_EQ(::Chat::logSize, 2);  // the chat line cut before its last letter and its end
  EXPECT_STREQ(::Chat::log[0], "Ann> h");
  EXPECT_STREQ(::Chat::log[1], "Ann> hi");
  EXPECT_EQ(gamePilotList.NumPilots(), 2u);
  EXPECT_EQ(targetManager().landmarkCount(), 0);
}

TEST_F(Dispatch, HandlersWaitForTheirStateOfTheFlight) {
  const auto go = [](uint8_t* p) { return Go::build(p, 1, 2); };
  const auto ack = [](uint8_t* p) { return Message::build(p, MSG_SPIGOT_ON_ACK); };
  const auto off = [](uint8_t* p) { return Message::build(p, MSG_DATA_SPIGOT_OFF); };
  struct Case {
    bool flying;
    int state;
    bool spigot;
    int type;  // 17 go, 8 spigot off, 10 aircraft, 32 weather, 18 kill
    std::vector<std::string> calls;
    int stateAfter;
  };
  // A go message works in state 4, where it starts the clock with its two values and moves to 5,
  // but not in state 2. Spigot off takes state 1 to 2 and leaves 4 alone. An aircraft is made in
  // state 1 with the spigot on, but not in state 0, with the spigot off or outside a flight.
  // Weather also needs the flight.
  const Case cases[] = {
      {true, 2, false, 17, {}, 2}, {true, 4, false, 17, {"clock 1 2"}, 5},
      {true, 1, false, 8, {}, 2},  {true, 4, false, 8, {}, 4},
      {true, 1, false, 10, {}, 1}, {true, 1, true, 10, {"aircraft", "damage state"}, 1},
      {true, 0, true, 10, {}, 0},  {false, 5, true, 10, {}, 5},
      {false, 5, true, 32, {}, 5}, {true, 5, true, 32, {"wind 4"}, 5},
  };
  for (const Case& c : cases) {
    world_.flying = c.flying;
    world_.state = c.state;
    world_.calls.clear();
    gameData().spigotOn = c.spigot;
    switch (c.type) {
      // The result stays true even where the state makes the handler do nothing: the message was
      // recognised, and the recorded calls tell whether it acted.
      case 17: EXPECT_TRUE(dispatch(go)); break;
      case 8: EXPECT_TRUE(dispatch(off)); break;
      case 10: {
        const auto message = objectMessage(1, 4);
        EXPECT_TRUE(dispatchNetMessage(message.data(), int(message.size())));
        break;
      }
      case 32:
        EXPECT_TRUE(dispatch([](uint8_t* p) { return testserver::buildWeatherChange(p, 9); }));
        break;
    }
    EXPECT_EQ(world_.calls, c.calls) << c.type << " state " << c.state;
    EXPECT_EQ(world_.state, c.stateAfter);
  }
  // Cleared first, because the last case left the flag set and the acknowledgement could not be
  // seen to set it.
  gameData().spigotOn = 0;
  EXPECT_TRUE(dispatch(ack));
  EXPECT_EQ(gameData().spigotOn, 1u);
}

TEST_F(Dispatch, ObjectsReachTheAircraftOfTheirOwner) {
  gameData().spigotOn = 1;
  world_.aircraft = {4};
  // Types 2 and 3 reach the owner's aircraft as projectiles and type 5 as a hit. Owner 9 has no
  // aircraft, and types 0, 4 and 7 lead to no call; those messages still count as handled.
  for (const auto& [type, owner, call] :
       std::vector<std::tuple<int, int, std::string>>{{2, 4, "projectile 4"},
                                                      {3, 4, "projectile 4"},
                                                      {5, 4, "hit 4"},
                                                      {2, 9, ""},
                                                      {0, 4, ""},
                                                      {4, 4, ""},
                                                      {7, 4, ""}}) {
    world_.calls.clear();
    const auto message = objectMessage(type, owner);
    EXPECT_TRUE(dispatchNetMessage(message.data(), int(message.size())));
    EXPECT_EQ(world_.calls,
              call.empty() ? std::vector<std::string>{} : std::vector<std::string>{call})
        << type;
  }
}

TEST_F(Dispatch, KillsCountForTheVictorAndAgainstTheVictim) {
  KVShell::Pilot* ann = addPilot(3, "Ann", 1);
  KVShell::Pilot* bob = addPilot(4, "Bob", 2);
  // The totals run on from row to row. In the first, Ann's 2 points also go to Bob's second score,
  // and the count of the victim's side rises. An unknown victim still earns Ann her kill but adds
  // no loss. With NaN or infinity the points count as nothing, while the kill, the loss and the
  // chat line stand: Ann stays at 3.0 points but goes from two kills to three.
  const struct {
    int credited, shotDown;
    float points;
    float annAdjusted, bobSecond;
    int annKills;
    uint32_t team1, team2;
    bool line;
  } cases[] = {
      {3, 4, 2.0f, 2.0f, 2.0f, 1, 0, 1, true},
      {4, 4, 1.0f, 2.0f, 3.0f, 1, 0, 2, false},   // a self-kill: no credit, no line
      {3, 99, 1.0f, 3.0f, 3.0f, 2, 0, 2, false},  // the victim is unknown
      {3, 4, std::numeric_limits<float>::quiet_NaN(), 3.0f, 3.0f, 3, 0, 3, true},
      {4, 3, std::numeric_limits<float>::infinity(), 3.0f, 3.0f, 3, 1, 3, true},
  };
  for (const auto& c : cases) {
    // Taken before the message, so each case checks just the line it adds itself.
    const int lines = ::Chat::logSize;
    EXPECT_TRUE(dispatch([&](uint8_t* p) {
      return KillAwarded::build(p, int16_t(c.credited), int16_t(c.shotDown), c.points);
    }));
    EXPECT_EQ(ann->adjustedKills, c.annAdjusted);
    EXPECT_EQ(bob->secondScore, c.bobSecond);
    EXPECT_EQ(ann->kills, c.annKills);
    EXPECT_EQ(gameData().teamCounts[1], c.team1);
    EXPECT_EQ(gameData().teamCounts[2], c.team2);
    EXPECT_EQ(::Chat::logSize, lines + (c.line ? 1 : 0));
  }
  EXPECT_EQ(lastChat(), "Bob shot down Ann.");
  world_.state = 1;  // before the spigot runs nothing is counted
  EXPECT_TRUE(dispatch([](uint8_t* p) { return KillAwarded::build(p, 3, 4, 5.0f); }));
  EXPECT_EQ(ann->adjustedKills, 3.0f);
}

TEST_F(Dispatch, GameOverReasons) {
  // With reason 0 the value decides: all bits set ends the game, while 1 and 0 show two different
  // boxes. Reasons 300, 60 and 10 each bring up an overlay; 11 and a reason with all bits set
  // bring nothing.
  const struct {
    uint32_t reason, value;
    std::vector<std::string> calls;
  } cases[] = {
      {0, 0xFFFFFFFF, {"end"}},
      {0, 1, {"box 134"}},
      {0, 0, {"box 135"}},
      {300, 0, {"overlay 27"}},
      {60, 0, {"overlay 28"}},
      {10, 0, {"overlay 29"}},
      {11, 0, {}},
      {0xFFFFFFFF, 0, {}},
  };
  for (const auto& c : cases) {
    world_.calls.clear();
    EXPECT_TRUE(
        dispatch([&](uint8_t* p) { return testserver::buildGameOver(p, c.reason, c.value); }));
    EXPECT_EQ(world_.calls, c.calls) << c.reason << " " << c.value;
  }
  // Outside a flight even the value that ended the game above is accepted without effect.
  world_.flying = false;
  world_.calls.clear();
  EXPECT_TRUE(dispatch([](uint8_t* p) { return testserver::buildGameOver(p, 0, 0xFFFFFFFF); }));
  EXPECT_TRUE(world_.calls.empty());
}

TEST_F(Dispatch, PlayersJoinOnceWithTheirTerminatedNames) {
  const auto join = [](int id, const char* name) {
    // The inner function captures by value because it is called after the outer one has returned,
    // when references to its parameters would be dead.
    return
        [=](uint8_t* p) { return JoinGame::build(p, 77, id, name, name, 2, 5, 9, "", 1.5f, 0.0f); };
  };
  EXPECT_TRUE(dispatch(join(6, "ABCDEFGHIJKLMNOPQRSTUVWXYZ")));  // a full field, no terminator
  EXPECT_TRUE(dispatch(join(6, "again")));
  EXPECT_TRUE(dispatch(join(0, "nobody")));
  ASSERT_EQ(gamePilotList.NumPilots(), 1u);
  const KVShell::Pilot* pilot = gamePilotList.FindPilot(6);
  ASSERT_NE(pilot, nullptr);
  // Of the 26 letters 17 are kept and then terminated. The name and the single record also show
  // that neither the repeated id 6 nor id 0 changed or added anything.
  EXPECT_STREQ(pilot->name, "ABCDEFGHIJKLMNOPQ");
  EXPECT_EQ(pilot->side, 2u);
  EXPECT_EQ(pilot->aircraftType, 5u);
  EXPECT_EQ(pilot->squadron, 9u);
  EXPECT_EQ(pilot->adjustedKills, 1.5f);
  EXPECT_EQ(pilot->guid, 77u);
}

TEST_F(Dispatch, AJoinOfOneMetInTheReadyRoomKeepsHimOneRecord) {
  // The room knew Bob by his lobby data (no id yet) and the player by his own guid.
  KVShell::PilotManager& master = TransData::current()->pilots;
  KVShell::Pilot* me = master.NewPilot("Ann");
  me->player = 1;
  me->id = 1;
  me->guid = 11;
  master.AddPilot(me);
  // The player stands in both lists, Bob for now just in the master list, so his join has to find
  // him there.
  gamePilotList.AddPilot(me);
  KVShell::Pilot* bob = master.NewPilot("Bob");
  bob->guid = 77;
  master.AddPilot(bob);
  EXPECT_TRUE(dispatch(
      [](uint8_t* p) { return JoinGame::build(p, 77, 6, "Bob", "Bob", 2, 5, 9, "", 1.5f, 0.0f); }));
  EXPECT_EQ(master.NumPilots(), 2u);
  // The same pointer, not just an equal name, shows that the guid 77 matched the record from the
  // room. That record was given id 6 and entered in the game's list, and the master list stayed at
  // two.
  EXPECT_EQ(gamePilotList.FindPilot(6), bob);
  EXPECT_EQ(bob->aircraftType, 5u);
  EXPECT_EQ(bob->side, 2u);
  // The player's own guid under another id changes nothing.
  EXPECT_TRUE(dispatch(
      [](uint8_t* p) { return JoinGame::build(p, 11, 9, "Eve", "Eve", 1, 3, 0, "", 0.0f, 0.0f); }));
  EXPECT_EQ(master.NumPilots(), 2u);
  EXPECT_EQ(gamePilotList.NumPilots(), 2u);
  // Guid 11 belongs to the player, so the join must not give his record id 9 or add an Eve.
  EXPECT_EQ(me->id, 1u);
}

TEST_F(Dispatch, ChatTextIsBoundByItsMessage) {
  addPilot(4, "Bob");
  uint8_t payload[kPayloadSize];
  std::memset(payload, 'x', sizeof payload);
  // Built for its header alone: the next line overwrites the text and its terminator.
  NetMsg::Chat::build(payload, "", 2, 4);
  std::memset(payload + 10, 'x', kPayloadSize - 10);  // no terminator anywhere
  std::vector<uint8_t> block(payload, payload + 40);
  EXPECT_TRUE(dispatchNetMessage(block.data(), int(block.size())));
  // Of the 40 bytes ten are header, which leaves 30 characters. In the full payload the limit of
  // 113 characters applies first.
  EXPECT_EQ(lastChat(), "Bob> " + std::string(30, 'x'));
  EXPECT_TRUE(dispatchNetMessage(payload, kPayloadSize));
  EXPECT_EQ(lastChat(), "Bob> " + std::string(113, 'x'));
}

TEST_F(Dispatch, TargetAnnouncements) {
  world_.landmarks = {{1, {0, 2}}, {2, {1, 3}}, {5, {1, 0}}};
  // Entries with all bits set are empty, so the targets are 1, 2 and 7.
  const uint32_t first[8] = {1, 2, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 7};
  EXPECT_TRUE(dispatch([&](uint8_t* p) { return CurrentTargets::build(p, 3, first); }));
  EXPECT_EQ(::Chat::logSize, 1);  // none were set before: only the new targets
  EXPECT_EQ(gameData().currentTargets[7], 7u);
  EXPECT_TRUE(dispatch([&](uint8_t* p) { return CurrentTargets::build(p, 4, first); }));
  // The second announcement first reports on the targets set by the one before. Its three include
  // number 7, although the world has no landmark 7.
  EXPECT_EQ(std::string(::Chat::log[1]), "Target update 4: 3 Allied targets were standing.");
  EXPECT_TRUE(
      dispatch([](uint8_t* p) { return TargetDestroyed::build(p, MSG_TARGET_DESTROYED, 2); }));
  // Landmark 2 is among the current targets and gets the target wording. Landmark 5 exists but is
  // not a target and gets the plain one, and 6 is no landmark here, so no line is written.
  EXPECT_EQ(lastChat(), "Target destroyed: Railyard!");
  EXPECT_TRUE(
      dispatch([](uint8_t* p) { return TargetDestroyed::build(p, MSG_TARGET_DESTROYED, 5); }));
  EXPECT_EQ(lastChat(), "Destroyed: Aerodrome.");
  const int lines = ::Chat::logSize;
  EXPECT_TRUE(
      dispatch([](uint8_t* p) { return TargetDestroyed::build(p, MSG_TARGET_DESTROYED, 6); }));
  EXPECT_EQ(::Chat::logSize, lines);
}

TEST_F(Dispatch, HostileTargetListsAreCut) {
  uint8_t payload[kPayloadSize];
  std::memset(payload, 0xFF, sizeof payload);
  const uint8_t bitmap[2] = {1, 1};
  TargetList::build(payload, 9, bitmap);
  // Overwritten after the build, since the counts in the message are what the receiver must not
  // rely on. The landmark count is at byte 4 and the byte count at byte 6.
  payload[4] = payload[5] = payload[6] = payload[7] = 0xFF;  // 65535 of each
  std::vector<uint8_t> block(payload, payload + 60);
  EXPECT_TRUE(dispatchNetMessage(block.data(), 60));
  // A message of 60 bytes has 52 left after its eight-byte head, which is 416 bits however many
  // the counts claim.
  EXPECT_EQ(targetManager().landmarkCount(), 52 * 8);
  // The second bitmap byte is 1, and its lowest bit stands for landmark 8. Number 416 is the first
  // one past the end.
  EXPECT_EQ(targetManager().isLandmarkValid(8), 1);
  EXPECT_EQ(targetManager().isLandmarkValid(52 * 8), 0);
}

TEST_F(Dispatch, MarkingsAndBulletsAndObservers) {
  gameData().gameType = kDadAdoRizuze;
  gameData().slotCount = 8;
  KVShell::Pilot* me = addPilot(3, "Ann");
  addPilot(4, "Bob");
  world_.aircraft = {3, 4};
  me->totalShots = 1000;
  me->airHits = 7;
  me->groundHits = 2;
  // The reply to the bullet request is made from this pilot's figures.
  gameGlobals().setLocalPilot(me);
  const uint16_t owners[8] = {0, 4, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(dispatch([&](uint8_t* p) { return GrivonList::build(p, owners); }));
  EXPECT_EQ(gameData().slotOwner[1], 4);
  EXPECT_TRUE(dispatch([](uint8_t* p) { return Message::build(p, MSG_REQUEST_BULLET_DATA); }));
  const auto sent = sentMessages();
  ASSERT_EQ(sent.size(), 1u);
  // Type 31 and player 3 are followed by 1000 shots (0x3E8, low byte first), 7 air hits and 2
  // ground hits.
  EXPECT_EQ(gametest::hex(sent[0]),
            "1f000000"
            "0300"
            "e8030000"
            "0700"
            "0200");
  EXPECT_TRUE(dispatch([](uint8_t* p) { return PlayerMessage::build(p, MSG_BECOME_OBSERVER, 4); }));
  EXPECT_EQ(lastChat(), "Bob is now an observer.");
  // The three ways of leaving end in the same call and differ in the reason number passed along.
  for (auto [type, reason] :
       {std::pair{MSG_DROP_PLAYER, 0}, {MSG_PLAYER_LEAVING, 1}, {MSG_PLAYER_BOOTED, 2}}) {
    world_.calls.clear();
    EXPECT_TRUE(dispatch([&](uint8_t* p) { return PlayerMessage::build(p, type, 4); }));
    EXPECT_EQ(world_.calls, std::vector<std::string>{"left 4 " + std::to_string(reason)});
  }
}

}  // namespace
