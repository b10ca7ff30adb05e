#include "tests/net/NetTestSupport.h"

#include "net/transport/PacketChecksum.h"
#include "net/transport/SharedClock.h"
#include "platform/Clock.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace nettest {
namespace {
uint32_t fakeNow = 0;
uint32_t fakeTick() { return fakeNow; }
}  // namespace

FakeClock::FakeClock(uint32_t start) {
  fakeNow = start;
  plat::setTickSource(fakeTick);
  GenNet::updateSharedClock();  // no time left over from an earlier test
}
FakeClock::~FakeClock() { plat::setTickSource(nullptr); }
void FakeClock::advance(uint32_t ms) { fakeNow += ms; }
uint32_t FakeClock::now() const { return fakeNow; }
void FakeClock::set(uint32_t value) { fakeNow = value; }

BroadcastOff::BroadcastOff() {
  folder_.write("settings.ini",
                "[Software\\Qorvel\\Grivon 3D Multiplayer]\nbroadcast address=off\n");
  plat::setSettingsFile(folder_.file("settings.ini"));
}
BroadcastOff::~BroadcastOff() { plat::setSettingsFile(""); }

GenNet::TransportBase* openTransport(MemoryNetwork& network, uint32_t host, const char* name,
                                     uint16_t port) {
  network.setHost(host);
  NetTransport* transport = nullptr;
  if (getNetTransportAuthority()->createTransport(&transport, name, port) != NetStatus::kOk) {
    return nullptr;
  }
  return static_cast<GenNet::TransportBase*>(transport);
}

void pollAll(const std::vector<NetTransport*>& transports, FakeClock& clock, int steps,
             uint32_t stepMs) {
  for (int i = 0; i < steps; ++i) {
    for (NetTransport* transport : transports) transport->poll();
    clock.advance(stepMs);
  }
}

NetGameInfo testGameInfo(const char* text) {
  NetGameInfo info{};
  std::memcpy(info.gameId, kTestGameId, 16);
  info.flags = 1;
  info.value = 258;
  info.maxPlayers = 8;
  info.curPlayers = 1;
  info.dataLength = uint32_t(std::strlen(text) + 1);
  std::memcpy(info.data, text, info.dataLength);
  return info;
}

SessionPair connectSessions(GenNet::TransportBase* client, GenNet::TransportBase* server,
                            FakeClock& clock) {
  SessionPair pair;
  NetAdvertiser* advertiser = nullptr;
  NetBrowser* browser = nullptr;
  EXPECT_EQ(server->createAdvertiser(&advertiser), NetStatus::kOk);
  EXPECT_EQ(client->createBrowser(&browser), NetStatus::kOk);
  NetGameInfo info = testGameInfo();
  advertiser->setGameInfo(&info);
  advertiser->startAdvertising();

  std::vector<NetGameEntry> games(4);
  NetBrowseRequest request{};
  request.games = games.data();
  request.capacity = 4;
  request.broadcastPort = kNetNoBroadcast;
  // The server's address as the user would type it; the server is host B.
  char address[64];
  if (std::strcmp(server->getName(), "UDP") == 0) {
    std::snprintf(address, sizeof address, "UDP:127.0.0.2:%u", unsigned(server->localPort()));
  } else {
    std::snprintf(address, sizeof address, "IPX:00000000 - 7F0000020000:%u",
                  unsigned(0x4040 + (server->localPort() - 47880)));
  }
  const char* addresses[] = {address};
  request.gameAddresses = addresses;
  request.gameAddressCount = 1;
  std::memcpy(request.gameId, kTestGameId, 16);
  request.wantedFlags = 7;
  request.highestValue = 0xFFFFFFFF;
  request.mostPlayers = 255;
  EXPECT_EQ(browser->startBrowse(&request), NetStatus::kOk);
  for (int i = 0; i < 50 && request.gameCount == 0; ++i) pollAll({client, server}, clock, 1);
  EXPECT_EQ(request.gameCount, 1);
  if (request.gameCount != 1) return pair;
  EXPECT_EQ(browser->connect(&games[0], "hello", 5), NetStatus::kOk);
  NetConnectRequest pending{};
  for (int i = 0; i < 50; ++i) {
    pollAll({client, server}, clock, 1);
    if (advertiser->receiveConnectRequest(&pending) == NetStatus::kOk) break;
  }
  EXPECT_EQ(pending.dataLength, 5u);
  EXPECT_EQ(advertiser->acceptConnect(&pending, &pair.server), NetStatus::kOk);
  for (int i = 0; i < 50; ++i) {
    pollAll({client, server}, clock, 1);
    if (browser->pollConnect(&pair.client) == NetStatus::kOk) break;
  }
  EXPECT_NE(pair.client, nullptr);
  browser->release();
  advertiser->release();
  if (!pair.client || !pair.server) return pair;
  pair.client->createMessageLayer();
  pair.client->createUpdateLayer();
  pair.server->createMessageLayer();
  pair.server->createUpdateLayer();
  return pair;
}

void ConnectedHostsTest::SetUp() {
  client_ = openTransport(network_, kHostA, "UDP");
  server_ = openTransport(network_, kHostB, "UDP");
  ASSERT_TRUE(client_ && server_);
  pair_ = connectSessions(client_, server_, clock_);
  ASSERT_TRUE(pair_.client && pair_.server);
}

void ConnectedHostsTest::TearDown() {
  if (client_) client_->release();
  if (server_) server_->release();
}

std::vector<uint8_t> stamped(std::vector<uint8_t> packet) {
  GenNet::stampChecksum(packet.data(), int(packet.size()));
  return packet;
}

}  // namespace nettest
