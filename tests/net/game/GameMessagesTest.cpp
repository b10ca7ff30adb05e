// The game's messages on the wire: every type's bytes, the limits of the
// variable ones, and what the senders report.

#include "net/messages/NetMsg.h"
#include "tests/net/game/GameTestSupport.h"
#include "tests/net/game/GoldenMessages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace NetMsg;
using gametest::hex;

// Compares built messages with their expected bytes, tries the variable ones at their limits, and
// checks what the senders report with and without a session. The first tests need no session:
// builders write into a local payload, and the completeness check is run on the result. The later
// ones send through a live session and read back what arrived there, which also empties that list.
// Target damage requests are different in that they collect in a shared queue first and leave it
// together.
TEST(GameMessages, EveryTypeHasTheBytesOfItsLayout) {
  ASSERT_EQ(gametest::goldenMessages().size(), size_t(kMessageTypeCount));
  for (const gametest::GoldenMessage& golden : gametest::goldenMessages()) {
    uint8_t payload[kPayloadSize];
    // A byte that a builder counts in its length but does not write shows up as ee in the
    // comparison.
    std::memset(payload, 0xEE, sizeof payload);
    const int length = golden.build(payload);
    EXPECT_EQ(hex(payload, length), golden.bytes) << messageName(golden.type);
    EXPECT_TRUE(isComplete(payload, length)) << messageName(golden.type);
  }
}

TEST(GameMessages, ChatIsCutAt113CharactersAnd124Bytes) {
  uint8_t payload[kPayloadSize];
  const std::string text(200, 'x');
  const int length = NetMsg::Chat::build(payload, text.c_str(), 1, 0);
  // Ten bytes of header, 113 characters and the terminator make 124.
  EXPECT_EQ(length, 124);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(payload + 10)), std::string(113, 'x'));
}

TEST(GameMessages, DamageMaskHasABitAndAByteForEachDamagedZone) {
  struct Case {
    std::vector<int> zones;
    bool full, trailing;
    uint32_t mask;
    int length;
  };
  // Bit z stands for zone z, bit 31 for full and bit 30 for the trailing byte. Zones 0, 5 and 29
  // with both flags give 0xE0000021, and the length is 10 + 3 + 1 = 14.
  const Case cases[] = {
      {{}, false, false, 0, 10},
      {{}, false, true, 0x40000000, 11},
      {{0}, true, false, 0x80000001, 11},
      {{29}, false, false, 0x20000000, 11},
      {{0, 5, 29}, true, true, 0xE0000021, 14},
  };
  for (const Case& c : cases) {
    uint8_t zones[kDamageZones] = {};
    // A zone counts as damaged when its byte is not zero, so z + 1 makes zone 0 count too and
    // gives each zone its own value. The bytes then follow in zone order without gaps.
    for (int z : c.zones) zones[z] = uint8_t(z + 1);
    uint8_t payload[kPayloadSize];
    const int length = PlayerDamage::build(payload, 2, c.full, zones, c.trailing);
    EXPECT_EQ(length, c.length);
    uint32_t mask;
    std::memcpy(&mask, payload + 6, 4);
    EXPECT_EQ(mask, c.mask);
    for (size_t i = 0; i < c.zones.size(); ++i) EXPECT_EQ(payload[10 + i], c.zones[i] + 1);
    if (c.trailing) {
      EXPECT_EQ(payload[length - 1], 0);
    }
    EXPECT_TRUE(isComplete(payload, length));
    EXPECT_FALSE(isComplete(payload, length - 1));
  }
}

TEST(GameMessages, TargetListCountsItsBytesAndKeepsTheFieldSize) {
  uint8_t bitmap[60];
  std::memset(bitmap, 0xFF, sizeof bitmap);
  uint8_t payload[kPayloadSize];
  const struct {
    int landmarks, expectedLandmarks, bytes;
  } cases[] = {{9, 9, 2}, {8, 8, 1}, {0, 0, 0}, {416, 416, 52}, {1000, 416, 52}};
  // Nine landmarks need two bytes, since the count is rounded up, and 1000 are cut to 416, the 52
  // bytes of the field. The length stays 60 throughout, and the unused rest of the field must be
  // zero although both the bitmap and the payload were filled with other values.
  for (const auto& c : cases) {
    std::memset(payload, 0xEE, sizeof payload);
    EXPECT_EQ(TargetList::build(payload, c.landmarks, bitmap), 60);
    EXPECT_EQ(payload[4] | payload[5] << 8, c.expectedLandmarks);
    EXPECT_EQ(payload[6] | payload[7] << 8, c.bytes);
    for (int i = c.bytes; i < kTargetBitmapBytes; ++i) EXPECT_EQ(payload[8 + i], 0) << i;
  }
}

TEST(GameMessages, WithoutASessionEverySenderFails) {
  Wrap::pNetSession = nullptr;
  uint8_t zones[kDamageZones] = {};
  const uint16_t owners[8] = {};
  const uint32_t targets[8] = {};
  EXPECT_FALSE(Wrap::allocMsg());
  EXPECT_FALSE(Message::sendIt(MSG_DATA_SPIGOT_ON));
  EXPECT_FALSE(PlayerMessage::sendIt(MSG_PLAYER_LEAVING, 1));
  EXPECT_FALSE(JoinGame::sendIt(1, 0, "a", "a", 1, 2, 3, "", 0, 0));
  EXPECT_FALSE(RequestGroundrules::sendIt("x"));
  EXPECT_FALSE(NetMsg::Chat::sendIt("x", 1, 0));
  EXPECT_FALSE(PlayerDamage::sendIt(1, true, zones, false));
  EXPECT_FALSE(GrivonList::sendIt(owners));
  EXPECT_FALSE(CurrentTargets::sendIt(0, targets));
  EXPECT_FALSE(LobbyData::sendIt("a", -1, 255, 0));
  EXPECT_FALSE(RequestScoreData::sendIt());
  EXPECT_TRUE(RequestTargetDamage::queue(1, 2, 3, 4));  // it waits for a session
  EXPECT_FALSE(RequestTargetDamage::flush());
  // A failed flush keeps the request for later.
  EXPECT_EQ(RequestTargetDamage::queued(), 1);
  // The queue is shared, so the request left in it would otherwise reach the tests that follow.
  RequestTargetDamage::clear();
}

TEST(GameMessages, AReadyTypeIsCompleteOnlyWithItsRecords) {
  uint8_t payload[kPayloadSize] = {};
  PlayerRecord records[2];
  const int length = ActivePlayers::build(payload, MSG_ACTIVE_PLAYERS, records, 2);
  EXPECT_EQ(length, 6 + 2 * 35);
  EXPECT_TRUE(isComplete(payload, length));
  EXPECT_FALSE(isComplete(payload, length - 1));
  // A count of 255 would need 6 + 255 * 35 = 8931 bytes. The next check passes three bytes, too
  // few even for the type.
  payload[4] = 0xFF;  // a count the message cannot hold
  EXPECT_FALSE(isComplete(payload, kPayloadSize));
  EXPECT_FALSE(isComplete(payload, 3));
  uint8_t unknown[8] = {41, 0, 0, 0};
  EXPECT_FALSE(isComplete(unknown, 8));
}

class GameMessagesSent : public gametest::NetGameTest {};

TEST_F(GameMessagesSent, SendersQueueTheirMessagesOnTheSession) {
  EXPECT_TRUE(Message::sendIt(MSG_DATA_SPIGOT_ON));
  EXPECT_TRUE(NetMsg::Chat::sendIt("hello", 2, 7));
  EXPECT_TRUE(LobbyData::sendIt("Ann", -1, 255, 0x0102));
  const auto messages = sentMessages();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(hex(messages[0]), "06000000");
  EXPECT_EQ(hex(messages[1]),
            "10000000"
            "02000000"
            "0700"
            "68656c6c6f00");
  EXPECT_EQ(messages[2].size(), 30u);
}

TEST_F(GameMessagesSent, ARefusedOrBroadcastMessageIsReportedAsNotSent) {
  Wrap wrap = Wrap::allocMsg();
  ASSERT_TRUE(wrap);
  EXPECT_FALSE(wrap.send(0));  // the layer refuses an empty message
  EXPECT_FALSE(PlayerMessage::sendIt(MSG_PLAYER_LEAVING, 3, true));
  // Had the two failures above kept their slots, later sends would run short of them; the single
  // message that arrives shows that neither left anything behind.
  EXPECT_TRUE(Message::sendIt(MSG_DATA_SPIGOT_ON));  // the slots came back
  EXPECT_EQ(sentMessages().size(), 1u);
}

TEST_F(GameMessagesSent, SlotsCarryNothingOfEarlierMessages) {
  // Puts a readable text into a slot, so that leftovers would show if the slot is used again for
  // the chunk below.
  EXPECT_TRUE(JoinGame::sendIt(1, 0, "Ann", "Ann", 1, 2, 3, "secret", 0, 0));
  sentMessages();
  // A chunk of an image fills its 111 bytes with zeros after the data.
  const uint8_t image[5] = {1, 2, 3, 4, 5};
  EXPECT_TRUE(BitmapAttached::sendChunks(3, image, 5, 0, 0));
  const auto messages = sentMessages();
  ASSERT_EQ(messages.size(), 1u);
  ASSERT_EQ(messages[0].size(), 120u);
  // Nine bytes of header and five of image end at byte 14; the rest up to 9 + 111 = 120 must be
  // zero.
  for (size_t i = 14; i < 120; ++i) EXPECT_EQ(messages[0][i], 0) << i;
}

TEST_F(GameMessagesSent, ImagesGoInChunksAndOnesTooLargeAreRefused) {
  // One byte more than two full chunks needs a third. Each chunk carries its index at byte 4 and
  // the number of chunks at byte 5.
  std::vector<uint8_t> image(111 * 2 + 1, 7);
  EXPECT_TRUE(BitmapAttached::sendChunks(4, image.data(), int(image.size()), 1, 2));
  const auto messages = sentMessages();
  ASSERT_EQ(messages.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(messages[i][4], i);
    EXPECT_EQ(messages[i][5], 3);
  }
  // This size needs 256 chunks, one more than the single count byte can hold. The refusal comes
  // before the first chunk is sent.
  std::vector<uint8_t> huge(111 * 255 + 1, 7);
  EXPECT_FALSE(BitmapAttached::sendChunks(4, huge.data(), int(huge.size()), 1, 2));
  EXPECT_TRUE(sentMessages().empty());
}

TEST_F(GameMessagesSent, TheSixteenthTargetDamageRequestSendsTheFifteenBeforeIt) {
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(RequestTargetDamage::queue(1, 2, 3, uint32_t(i)));
  EXPECT_TRUE(sentMessages().empty());
  // The queue holds fifteen, so this call sends them as one message and then stores its own
  // request.
  EXPECT_TRUE(RequestTargetDamage::queue(1, 2, 3, 15));
  auto messages = sentMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].size(), size_t(6 + 15 * 7));
  EXPECT_EQ(messages[0][4], 15);
  // Each record takes seven bytes after a head of six, and the queued number starts at the
  // record's fourth byte: request 14 is the last in the message.
  EXPECT_EQ(messages[0][6 + 14 * 7 + 3], 14);
  EXPECT_EQ(RequestTargetDamage::queued(), 1);
  EXPECT_TRUE(RequestTargetDamage::flush());
  messages = sentMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0][4], 1);
  EXPECT_EQ(messages[0][6 + 3], 15);
}

TEST_F(GameMessagesSent, TargetDamageRequestsWaitWhileNoSlotIsFree) {
  // Takes and sends slots until none can be had or a send is refused.
  while (Wrap wrap = Wrap::allocMsg()) {
    if (!wrap.send(4)) break;  // fill the window without acknowledgements
  }
  for (int i = 0; i < 15; ++i) RequestTargetDamage::queue(1, 2, 3, uint32_t(i));
  // Making room would need a flush, which has no slot to use, so the new request is refused and
  // the fifteen older ones are kept.
  EXPECT_FALSE(RequestTargetDamage::queue(1, 2, 3, 99));  // full, and no slot
  EXPECT_EQ(RequestTargetDamage::queued(), 15);
  EXPECT_FALSE(RequestTargetDamage::flush());
  EXPECT_EQ(RequestTargetDamage::queued(), 15);  // kept for the next try
  sentMessages();                                // the server acknowledges: the window opens
  // Gives the client time to take in the acknowledgements; the flush below needs a slot freed by
  // them.
  pump(50);
  EXPECT_TRUE(RequestTargetDamage::flush());
  EXPECT_EQ(RequestTargetDamage::queued(), 0);
}

}  // namespace
