/*
 * Exercises the transports over an in-memory network whose datagrams the tests can inject, count
 * and clear, with a clock they move by hand. Incoming datagrams are handled in poll, so a test
 * injects or advances the clock first, then polls, then reads the counters or the session table.
 * reserveIndex hands out a slot of that table, initialise installs a session there, and a closed
 * session keeps the slot until a later poll frees it. Further tests pin the checksum, the address
 * texts and IPX carried over UDP.
 */
#include "net/session/Session.h"
#include "net/transport/IPXTransport.h"
#include "net/transport/PacketChecksum.h"
#include "tests/net/NetTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace nettest;

class TransportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client_ = openTransport(network_, kHostA, "UDP");
    server_ = openTransport(network_, kHostB, "UDP");
    ASSERT_TRUE(client_ && server_);
  }
  void TearDown() override {
    if (client_) client_->release();
    if (server_) server_->release();
  }
  std::array<uint32_t, 8> stats(NetTransport* transport) {
    std::array<uint32_t, 8> out{};
    transport->getStats(out.data());
    return out;
  }

  // TearDown releases the transports while the members they run on still exist, since members are
  // destroyed after it.
  BroadcastOff broadcastOff_;
  FakeClock clock_;
  MemoryNetwork network_{3};
  GenNet::TransportBase* client_ = nullptr;
  GenNet::TransportBase* server_ = nullptr;
};

TEST_F(TransportTest, DatagramsNoSessionTakesAreCountedAndDropped) {
  SessionPair pair = connectSessions(client_, server_, clock_);
  ASSERT_TRUE(pair.server);
  auto* session = static_cast<GenNet::Session*>(pair.server);
  uint8_t index = uint8_t(session->localIndex());
  plat::Ipv4Endpoint peer{kHostA, client_->localPort()};
  // Same host, but the next port: a session is matched on the port of the sender as well as its
  // address.
  plat::Ipv4Endpoint stranger{kHostA, uint16_t(client_->localPort() + 1)};
  // Index, a chunk length of 1, kind byte 0 and one body byte. The two leading zeroes are where
  // the checksum goes.
  std::vector<uint8_t> good = stamped({0, 0, index, 1, 0x00, 0});  // one acknowledgement chunk
  std::vector<uint8_t> badSum = good;
  // Changes the stored checksum alone, so the contents are still right and the sum is the one
  // reason to refuse it.
  badSum[0] ^= 1;
  struct Case {
    const char* name;
    plat::Ipv4Endpoint from;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"one byte", peer, {7}},
      {"two bytes", peer, {7, 7}},
      {"bad checksum", peer, badSum},
      {"connectionless of 3 bytes", peer, stamped({0, 0, 255})},
      {"connectionless of 4 bytes", peer, stamped({0, 0, 255, 0xAA})},
      {"unknown tag", peer, stamped({0, 0, 255, 0x55, 0x1E})},
      {"browser tag without a browser", peer, stamped({0, 0, 255, 0xAA, 0x3C})},
      {"index beyond the table", peer, stamped({0, 0, 200, 1, 0, 0})},
      {"another sender", stranger, good},
      {"larger than any datagram of the protocol", peer, std::vector<uint8_t>(600, 1)},
  };
  plat::Ipv4Endpoint serverEnd{kHostB, server_->localPort()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t sessionStats[13];
    pair.server->getStats(sessionStats);
    std::array<uint32_t, 8> before = stats(server_);
    network_.inject(c.from, serverEnd, c.bytes);
    server_->poll();
    std::array<uint32_t, 8> after = stats(server_);
    // Even a refused datagram counts as received, with its full size: the 600-byte one adds 600 to
    // counter 4. Counter 5 counts the drops.
    EXPECT_EQ(after[3], before[3] + 1);
    EXPECT_EQ(after[4], before[4] + c.bytes.size());
    EXPECT_EQ(after[5], before[5] + 1);
    uint32_t sessionAfter[13];
    pair.server->getStats(sessionAfter);
    // Counter 3 of the session stands still: the datagram was turned away before the session
    // counted it.
    EXPECT_EQ(sessionAfter[3], sessionStats[3]);
  }
  std::array<uint32_t, 8> before = stats(server_);
  network_.inject(peer, serverEnd, good);
  server_->poll();
  EXPECT_EQ(stats(server_)[5], before[5]);  // the same packet from the peer is taken
}

TEST_F(TransportTest, PacketsForAClosedSessionAreDropped) {
  SessionPair pair = connectSessions(client_, server_, clock_);
  ASSERT_TRUE(pair.server);
  // The slot stays occupied after close, so this packet names a session that is still in the table
  // but no longer takes data.
  uint8_t index = uint8_t(static_cast<GenNet::Session*>(pair.server)->localIndex());
  pair.server->close();
  std::array<uint32_t, 8> before = stats(server_);
  network_.inject({kHostA, client_->localPort()}, {kHostB, server_->localPort()},
                  stamped({0, 0, index, 1, 0, 0}));
  server_->poll();
  EXPECT_EQ(stats(server_)[5], before[5] + 1);
}

TEST_F(TransportTest, AfterSilenceAPollSendsAtMostHalfTheRate) {
  NetTransportParams fast;
  // With the server asking for so many, the client's own send rate of 10 sets the interval: 1000 /
  // 10 = 100 ms.
  fast.receiveRate = 4096;  // the server asks for packets as often as they come
  ASSERT_EQ(server_->setParameters(fast), NetStatus::kOk);
  SessionPair pair = connectSessions(client_, server_, clock_);
  ASSERT_TRUE(pair.client);
  pollAll({client_, server_}, clock_, 100);  // the client learns the server's rate
  NetMessageLayer* layer = pair.client->getMessageLayer();
  // Thirty messages at one a packet outlast the 20 intervals below, so the limit, not an empty
  // queue, decides the count.
  for (int i = 0; i < 30; ++i) {
    NetMessageSlot* slot = layer->allocMessage();
    ASSERT_NE(slot, nullptr);
    slot->length = 200;  // one message a packet
    ASSERT_EQ(layer->send(slot, nullptr), NetStatus::kOk);
  }
  client_->poll();  // takes the interval in hand
  auto clientPackets = [&] {
    size_t count = 0;
    for (const auto& sent : network_.sent()) count += sent.from.address == kHostA;
    return count;
  };
  clock_.advance(2000);
  network_.clearSent();
  client_->poll();
  EXPECT_EQ(clientPackets(), 5u);  // sendRate 10: 5 at most, though 20 intervals passed
  network_.clearSent();
  // 99 ms is one short of the interval; the packets missed during the silence are not carried
  // over.
  clock_.advance(99);
  client_->poll();
  EXPECT_EQ(clientPackets(), 0u);  // a fresh interval started
  clock_.advance(1);
  client_->poll();
  EXPECT_EQ(clientPackets(), 1u);
}

TEST_F(TransportTest, TheSessionTableGrowsTo252Slots) {
  std::vector<int> capacities;
  std::vector<GenNet::Session*> sessions;
  for (int i = 0; i < 300; ++i) {
    // Gives a negative index once the table is full; 300 tries are more than the 252 slots, so the
    // loop ends here.
    int index = server_->reserveIndex();
    if (index < 0) break;
    // Notes a capacity just when it changes, which gives 1, 4, 8 and so on up to 252.
    if (capacities.empty() || capacities.back() != server_->tableCapacity()) {
      capacities.push_back(server_->tableCapacity());
    }
    auto* session = new GenNet::Session();
    session->initialise(server_, index, 0, GenNet::inetAddress(kHostA, uint16_t(1000 + i)));
    sessions.push_back(session);
  }
  EXPECT_EQ(sessions.size(), 252u);
  ASSERT_GE(capacities.size(), 3u);
  EXPECT_EQ(capacities[0], 1);
  EXPECT_EQ(capacities[1], 4);
  EXPECT_EQ(capacities[2], 8);
  EXPECT_EQ(capacities.back(), 252);
  // Closed sessions keep their slots while they linger.
  sessions[5]->close();
  EXPECT_EQ(server_->reserveIndex(), -1);
}

TEST_F(TransportTest, AClosedSessionLingersFiveMinutesThenItsSlotIsFreed) {
  int index = server_->reserveIndex();
  auto* session = new GenNet::Session();
  session->initialise(server_, index, 0, GenNet::inetAddress(kHostA, 1000));
  session->close();
  // Five minutes are 300000 ms. At 299000 the slot is still held; 1000 more make it due, and the
  // poll after that frees it.
  clock_.advance(299000);
  server_->poll();
  EXPECT_EQ(server_->usedSlotCount(), 1);
  EXPECT_EQ(server_->sessionAt(index), session);
  clock_.advance(1000);
  server_->poll();
  EXPECT_EQ(server_->usedSlotCount(), 0);
  EXPECT_EQ(server_->sessionAt(index), nullptr);
  EXPECT_EQ(server_->reserveIndex(), index);
}

TEST_F(TransportTest, ParametersOutsideTheirRangesChangeNothing) {
  // Both ends of the ranges are tried: rates 2 and 4096 pass, 1 and 4097 fail; packet sizes 256
  // and 512 pass, 255 and 513 fail. The session limit is the packet size divided by the last
  // value, at most 512: 300 / 0.8 = 375, while 300 / 0.5 = 600 is cut to 512.
  struct Case {
    NetTransportParams params;
    int status;
    int limit;
  } cases[] = {
      {{10, 10, 255, 1.0}, 10, 0},   {{10, 10, 513, 1.0}, 10, 0},   {{10, 10, 256, 0.1}, 10, 0},
      {{1, 10, 256, 1.0}, 10, 0},    {{10, 4097, 256, 1.0}, 10, 0}, {{10, 10, 300, 0.5}, 0, 512},
      {{4096, 2, 512, 1.0}, 0, 512}, {{2, 10, 256, 1.0}, 0, 256},   {{10, 10, 300, 0.8}, 0, 375},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params.packetSize);
    NetTransportParams before;
    server_->getParameters(&before);
    // The counter moves by one for an accepted set of parameters and stays put on a refusal.
    uint32_t changes = server_->changeCounter();
    EXPECT_EQ(server_->setParameters(c.params), c.status);
    NetTransportParams after;
    server_->getParameters(&after);
    if (c.status == 0) {
      EXPECT_EQ(after.packetSize, c.params.packetSize);
      EXPECT_EQ(server_->sessionPacketLimit(), c.limit);
      EXPECT_EQ(server_->changeCounter(), changes + 1);
    } else {
      EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);
      EXPECT_EQ(server_->changeCounter(), changes);
    }
  }
}

TEST_F(TransportTest, ReleasingATransportFirstLeavesItsBrowserAndAdvertiserSafe) {
  NetBrowser* browser = nullptr;
  NetAdvertiser* advertiser = nullptr;
  ASSERT_EQ(client_->createBrowser(&browser), 0);
  ASSERT_EQ(client_->createAdvertiser(&advertiser), 0);
  client_->release();
  // TearDown skips a null pointer, so the transport is not released twice.
  client_ = nullptr;
  // Without their transport they refuse work and can still be released.
  NetBrowseRequest request{};
  EXPECT_EQ(browser->startBrowse(&request), 17);
  NetGameEntry entry{};
  EXPECT_EQ(browser->connect(&entry, nullptr, 0), 17);
  browser->release();
  advertiser->release();
}

TEST_F(TransportTest, StatisticsCountWhatWasSentAndStartAgainAtReset) {
  SessionPair pair = connectSessions(client_, server_, clock_);
  ASSERT_TRUE(pair.client);
  std::array<uint32_t, 8> counted = stats(client_);
  EXPECT_GT(counted[1], 0u);
  EXPECT_EQ(counted[6], counted[7]);
  EXPECT_GE(counted[6], counted[2]);
  EXPECT_EQ(client_->resetStats(), 0);
  std::array<uint32_t, 8> fresh = stats(client_);
  EXPECT_EQ(fresh[1] + fresh[2] + fresh[3] + fresh[4] + fresh[5], 0u);
}

TEST(PacketChecksum, FoldsTheSumOfLittleEndianWordsWithTheMask) {
  // Every peer must compute the same check: pinned on fixed bytes.
  std::vector<uint8_t> packet = {0, 0, 1, 2, 3, 4, 5, 6, 7};
  std::vector<uint8_t> longer = {0, 0, 1, 2, 3, 4, 5, 6, 7, 0};
  // A zero byte after the last whole word adds nothing.
  EXPECT_EQ(GenNet::packetChecksum(packet.data(), 9), GenNet::packetChecksum(longer.data(), 10));
  EXPECT_EQ(GenNet::packetChecksum(packet.data(), 9), 0xC0D1);
  // Writes the check into the first two bytes, which were zero until now.
  GenNet::stampChecksum(packet.data(), 9);
  EXPECT_TRUE(GenNet::checksumMatches(packet.data(), 9));
  // Byte 8 is the odd one after the last whole word, so this shows that it is covered as well.
  packet[8] ^= 0x80;
  EXPECT_FALSE(GenNet::checksumMatches(packet.data(), 9));
}

TEST(AddressTexts, UdpAndIpxAddressesReadAsTheirTexts) {
  BroadcastOff off;
  MemoryNetwork network;
  GenNet::TransportBase* udp = openTransport(network, kHostA, "UDP");
  GenNet::TransportBase* ipx = openTransport(network, kHostA, "IPX");
  ASSERT_TRUE(udp && ipx);
  char text[64];
  udp->formatAddress(GenNet::inetAddress(0xC0A80005, 47800).bytes, text, sizeof text);
  EXPECT_STREQ(text, "UDP:192.168.0.5:47800");
  const uint8_t network1[4] = {0, 0, 0, 1};
  const uint8_t node[6] = {0x00, 0x00, 0xC0, 0xA8, 0xFF, 0x01};
  ipx->formatAddress(GenNet::ipxAddress(network1, node, 0x4040).bytes, text, sizeof text);
  EXPECT_STREQ(text, "IPX:00000001 - 0000C0A8FF01:16448");
  // Room for 10 means nine characters and the closing zero.
  udp->formatAddress(GenNet::inetAddress(0xC0A80005, 47800).bytes, text, 10);
  EXPECT_STREQ(text, "UDP:192.1");  // never past the room given
  ipx->getLocalAddressText(text, sizeof text);
  EXPECT_STREQ(text, "IPX:Local host:16448\n");
  udp->getLocalAddressText(text, sizeof text);
  // rfind from position 0 tests the prefix; the host part is left unchecked.
  EXPECT_EQ(std::string(text).rfind("UDP:", 0), 0u);
  EXPECT_NE(std::string(text).find(":47800"), std::string::npos);
  // Game-list records: IPv4 address in network order, port in host order.
  const uint8_t record[6] = {192, 168, 0, 5, 0xB8, 0xBA};
  GenNet::NetAddress fromRecord;
  // The port bytes B8 BA are low byte first: 0xBAB8 is 47800. The address bytes stand in the order
  // they are read.
  ASSERT_TRUE(udp->toSockAddr(record, &fromRecord));
  udp->formatAddress(fromRecord.bytes, text, sizeof text);
  EXPECT_STREQ(text, "UDP:192.168.0.5:47800");
  udp->release();
  ipx->release();
}

TEST(IpxOverUdp, SocketsTravelOnTheirUdpPortsAndBroadcastIsASetting) {
  BroadcastOff off;
  MemoryNetwork network;
  GenNet::TransportBase* ipx = openTransport(network, kHostA, "IPX");
  ASSERT_NE(ipx, nullptr);
  // Socket 16448 (0x4040) is carried on UDP port 47880, and the offset is kept: 0x4045, five
  // higher, uses 47885. A socket such as 0x5000 is refused with status 5.
  EXPECT_EQ(ipx->localPort(), 47880);
  GenNet::NetAddress broadcast;
  EXPECT_FALSE(ipx->broadcastAddress(&broadcast, 0));  // off in tests
  NetTransport* outside = nullptr;
  EXPECT_EQ(getNetTransportAuthority()->createTransport(&outside, "IPX", 0x5000), 5);
  NetTransport* chosen = nullptr;
  ASSERT_EQ(getNetTransportAuthority()->createTransport(&chosen, "IPX", 0x4045), 0);
  EXPECT_EQ(static_cast<GenNet::TransportBase*>(chosen)->localPort(), 47885);
  chosen->release();
  ipx->release();
}

TEST(IpxOverUdp, TwoHostsTalkOverIpx) {
  BroadcastOff off;
  FakeClock clock;
  MemoryNetwork network;
  GenNet::TransportBase* client = openTransport(network, kHostA, "IPX");
  GenNet::TransportBase* server = openTransport(network, kHostB, "IPX");
  ASSERT_TRUE(client && server);
  SessionPair pair = connectSessions(client, server, clock);
  ASSERT_TRUE(pair.client && pair.server);
  char text[64];
  pair.server->getAddressText(text, sizeof text);
  EXPECT_STREQ(text, "IPX:00000000 - 7F0000010000:16448");
  NetMessageSlot* slot = pair.client->getMessageLayer()->allocMessage();
  slot->length = 2;
  std::memcpy(slot->payload, "hi", 2);
  pair.client->getMessageLayer()->send(slot, nullptr);
  pollAll({client, server}, clock, 100);
  const uint8_t* data = nullptr;
  int length = 0;
  ASSERT_EQ(pair.server->getMessageLayer()->receive(&data, &length), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size_t(length)), "hi");
  client->release();
  server->release();
}

}  // namespace
