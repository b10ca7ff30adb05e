// Packets outside sessions to a browsing, connecting and advertising host:
// announcements, accepts, game lists, master messages, queries and connect
// requests with any lengths and counts.

#include "fuzz/net/FuzzNetwork.h"
#include "net/NetInterfaces.h"
#include "platform/Clock.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
uint32_t fakeNow = 100000;
uint32_t fakeTick() { return fakeNow; }
const uint8_t kGameId[16] = {'f', 'u', 'z', 'z'};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  plat::setTickSource(fakeTick);
  fuzznet::installFuzzSockets();
  NetTransport* transport = nullptr;
  if (getNetTransportAuthority()->createTransport(&transport, "UDP", 0) != 0) return 0;
  NetAdvertiser* advertiser = nullptr;
  NetBrowser* browser = nullptr;
  transport->createAdvertiser(&advertiser);
  transport->createBrowser(&browser);
  NetGameInfo info{};
  std::memcpy(info.gameId, kGameId, 16);
  info.maxPlayers = 8;
  advertiser->setGameInfo(&info);
  advertiser->startAdvertising();
  std::vector<NetGameEntry> games(3);
  NetBrowseRequest request{};
  request.games = games.data();
  request.capacity = 3;
  request.broadcastPort = kNetNoBroadcast;
  const char* masters[] = {"UDP:127.0.0.2:47800"};
  request.masterAddresses = masters;
  request.masterCount = 1;
  std::memcpy(request.gameId, kGameId, 16);
  request.wantedFlags = 0xFFFFFFFF;
  request.highestValue = 0xFFFFFFFF;
  request.mostPlayers = 255;
  bool connecting = data[0] & 2;
  if (connecting) {
    NetGameEntry entry{};
    entry.address[0] = 2;
    entry.address[2] = 47800 >> 8;
    entry.address[3] = 47800 & 0xFF;
    entry.address[4] = 127;
    entry.address[7] = 2;
    browser->connect(&entry, "abc", 3);
  } else {
    browser->startBrowse(&request);
  }
  fuzznet::queueDatagrams(data + 1, size - 1, data[0] & 1, {0, 0, 255});
  for (int i = 0; i < 6; ++i) {
    transport->poll();
    fakeNow += 700;
    NetConnectRequest pending;
    while (advertiser->receiveConnectRequest(&pending) == 0) {
      NetSession* session = nullptr;
      if (advertiser->acceptConnect(&pending, &session) == 0) session->close();
    }
    NetSession* joined = nullptr;
    if (connecting && browser->pollConnect(&joined) == 0) joined->close();
  }
  fuzznet::FuzzSocket::queue().clear();
  browser->release();
  advertiser->release();
  transport->release();
  return 0;
}
