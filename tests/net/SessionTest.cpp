/*
 * Drives one connected pair of sessions over an in-memory network with a clock the tests move.
 * Some tests poll both transports and look at the datagrams sent; others call buildPacket on the
 * client directly, or inject hand-made packets from the server's address and then read limits and
 * counters. A session packet has a two-byte checksum, a session index byte, then chunks, each with
 * a length byte, a byte whose top two bits give the kind, and the body. Tests that call
 * buildPacket themselves also update the shared clock after moving the fake one.
 */
#include "net/session/Session.h"
#include "net/transport/SharedClock.h"
#include "tests/net/NetTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace nettest;

class SessionTest : public ConnectedHostsTest {
 protected:
  SessionTest() : ConnectedHostsTest(5) {}
  GenNet::Session* client() { return static_cast<GenNet::Session*>(pair_.client); }
  GenNet::Session* server() { return static_cast<GenNet::Session*>(pair_.server); }
  // Control chunks (kind 2) in the client's packets sent since the last clear.
  int clientControlChunks() {
    int count = 0;
    for (const auto& sent : network_.sent()) {
      if (sent.from.address != kHostA || sent.bytes.size() < 3 || sent.bytes[2] == 255) continue;
      // The length byte leaves out the two header bytes, so a chunk with 8 bytes of body takes 10
      // and the next one starts 10 further on.
      for (size_t at = 3; at + 2 <= sent.bytes.size(); at += 2 + sent.bytes[at]) {
        count += (sent.bytes[at + 1] >> 6) == 2;
      }
    }
    return count;
  }
};

TEST_F(SessionTest, RatesAreAnnouncedUntilAcknowledgedAndAgainAfterAChange) {
  pair_.client->getMessageLayer()->setKeepAliveInterval(100);  // something to carry
  pollAll({client_, server_}, clock_, 100);
  network_.clearSent();
  pollAll({client_, server_}, clock_, 100);
  EXPECT_EQ(clientControlChunks(), 0);  // settled: nothing to announce
  NetTransportParams params;
  params.receiveRate = 20;
  ASSERT_EQ(client_->setParameters(params), 0);
  pollAll({client_, server_}, clock_, 100);
  EXPECT_GE(clientControlChunks(), 1);
  EXPECT_EQ(server()->sendInterval(), 50u);  // 1 session x 1000 / 20
  // By now the server has acknowledged the change, so a further round of polls should carry no
  // announcement.
  network_.clearSent();
  pollAll({client_, server_}, clock_, 100);
  EXPECT_EQ(clientControlChunks(), 0);
}

TEST_F(SessionTest, APacketIsBuiltAtMostOncePerIntervalAndCatchesUpByThree) {
  pollAll({client_, server_}, clock_, 50);
  ASSERT_EQ(client()->sendInterval(), 100u);
  pair_.client->getMessageLayer()->setKeepAliveInterval(1);  // always something to send
  uint8_t packet[512];
  // Ten intervals of 100 ms go by, yet no more than three missed packets are made up.
  clock_.advance(1000);
  GenNet::updateSharedClock();
  int built = 0;
  uint32_t attempts = client()->buildAttempt();
  for (int i = 0; i < 10; ++i) built += client()->buildPacket(packet, 512) > 0;
  EXPECT_EQ(built, 4);  // the one due and three to catch up
  // Each call counts as an attempt, including the six that built nothing.
  EXPECT_EQ(client()->buildAttempt(), attempts + 10);
  clock_.advance(99);
  GenNet::updateSharedClock();
  EXPECT_EQ(client()->buildPacket(packet, 512), 0);
  clock_.advance(1);
  GenNet::updateSharedClock();
  EXPECT_GT(client()->buildPacket(packet, 512), 0);
}

TEST_F(SessionTest, AnnouncedPacketSizesAreHeldToTheProtocolsRange) {
  plat::Ipv4Endpoint clientEnd{kHostA, client_->localPort()};
  plat::Ipv4Endpoint serverEnd{kHostB, server_->localPort()};
  // Values are clamped to 256..512: 2 becomes 256, 300 stays, 60000 becomes 512.
  struct Case {
    uint16_t announced;
    int limit;
  } cases[] = {{2, 256}, {0, 256}, {300, 300}, {60000, 512}};
  uint32_t counter = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.announced);
    // A control chunk: 0x80 >> 6 is kind 2, and its 8 bytes are a four-byte counter, low byte
    // first, the bytes 100 and 0, and the announced size, so 300 goes out as 2C 01. The counter
    // rises from case to case.
    std::vector<uint8_t> packet = {0, 0, uint8_t(client()->localIndex()), 8, 0x80};
    for (int i = 0; i < 4; ++i) packet.push_back(uint8_t(++counter >> (8 * i)));
    packet.insert(packet.end(), {100, 0, uint8_t(c.announced), uint8_t(c.announced >> 8)});
    network_.inject(serverEnd, clientEnd, stamped(packet));
    client_->poll();
    EXPECT_EQ(client()->peerPacketLimit(), c.limit);
  }
  // With the smallest limit every packet still fits the datagram.
  pair_.client->getMessageLayer()->setKeepAliveInterval(1);
  uint8_t buffer[512];
  clock_.advance(500);
  GenNet::updateSharedClock();
  int length = client()->buildPacket(buffer, 512);
  EXPECT_GT(length, 0);
  EXPECT_LE(length, 512);
}

TEST_F(SessionTest, TheChunkWalkStopsAtAnOverrunOrAnInvalidKind) {
  plat::Ipv4Endpoint clientEnd{kHostA, client_->localPort()};
  plat::Ipv4Endpoint serverEnd{kHostB, server_->localPort()};
  uint8_t index = uint8_t(client()->localIndex());
  // An update is kind 1, 0x40 >> 6. In the overrun case the second chunk claims 9 bytes with one
  // left, so the walk stops there, but the update already read still counts.
  struct Case {
    const char* name;
    std::vector<uint8_t> body;
    uint32_t updates;  // update chunks that reach the layer
  } cases[] = {
      {"five bytes carry nothing", {1, 0x40}, 0},
      {"one update", {1, 0x40, 7}, 1},
      {"overrun after one", {1, 0x40, 7, 9, 0x40, 1}, 1},
      {"kind 3 ends the walk", {1, 0xC0, 0, 1, 0x40, 7}, 0},
      {"two updates", {1, 0x40, 7, 2, 0x40, 8, 9}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t before[6];
    pair_.client->getUpdateLayer()->getStats(before);
    std::vector<uint8_t> packet = {0, 0, index};
    packet.insert(packet.end(), c.body.begin(), c.body.end());
    network_.inject(serverEnd, clientEnd, stamped(packet));
    client_->poll();
    uint32_t after[6];
    pair_.client->getUpdateLayer()->getStats(after);
    EXPECT_EQ(after[4] - before[4], c.updates);
  }
}

int fillUpdate(uint8_t* buffer, int space, NetSession*, void*) {
  std::memset(buffer, 'u', size_t(space));
  return space;
}

TEST_F(SessionTest, TheFractionDecidesWhetherMessagesOrUpdatesComeFirst) {
  pollAll({client_, server_}, clock_, 50);
  pair_.client->getUpdateLayer()->addProducer(fillUpdate, nullptr, false);
  NetMessageLayer* messages = pair_.client->getMessageLayer();
  for (double fraction : {0.0, 1.0}) {
    SCOPED_TRACE(fraction);
    ASSERT_EQ(pair_.client->setFraction(fraction), 0);
    NetMessageSlot* slot = messages->allocMessage();
    slot->length = 10;
    messages->send(slot, nullptr);
    uint8_t packet[512];
    clock_.advance(200);
    GenNet::updateSharedClock();
    int length = client()->buildPacket(packet, 512);
    ASSERT_GT(length, 5);
    // Bytes 0 to 2 are checksum and index and byte 3 is the first chunk's length, so byte 4 holds
    // its kind: 0 for messages, 1 for updates.
    int firstKind = packet[4] >> 6;
    EXPECT_EQ(firstKind, fraction == 0.0 ? 0 : 1);
    pollAll({client_, server_}, clock_, 100);  // let the message be acknowledged
  }
  EXPECT_EQ(pair_.client->setFraction(1.5), 10);
  EXPECT_EQ(pair_.client->setFraction(-0.1), 10);
  // The refused values left the last accepted one in force.
  EXPECT_EQ(pair_.client->getFraction(), 1.0);
}

TEST_F(SessionTest, AMessageLayerIsMadeOnlyOnceASession) {
  EXPECT_NE(pair_.client->getMessageLayer(), nullptr);
  pair_.client->destroyMessageLayer();
  EXPECT_EQ(pair_.client->getMessageLayer(), nullptr);
  EXPECT_EQ(pair_.client->createMessageLayer(), 17);
  pair_.client->destroyUpdateLayer();
  // Unlike the message layer, an update layer can be made again after it was destroyed.
  EXPECT_EQ(pair_.client->createUpdateLayer(), 0);
}

}  // namespace
