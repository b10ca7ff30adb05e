// Reliable messages from a client to a server through a loop-back proxy that
// drops 5% of the datagrams each way: messages per second and their mean
// one-way latency, for this library and for ENet doing the same work in the
// same run. Each message carries its send time; both ends run in this
// thread, so one clock times them.

#include "bench/net/LossyProxy.h"
#include "net/NetInterfaces.h"
#include "net/transport/TransportBase.h"
#include "platform/Clock.h"
#include "platform/Settings.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBatch = 2000;         // messages an iteration
constexpr int kPayload = 32;         // bytes a message
constexpr int kMostInFlight = 1024;  // the same window for both
constexpr double kDropShare = 0.05;
constexpr uint8_t kGameId[16] = {'b', 'e', 'n', 'c', 'h'};

double nowSeconds() { return double(plat::highResCounter()) / double(plat::highResFrequency()); }

struct Totals {
  double messages = 0;
  double seconds = 0;
  double latencySum = 0;
};
std::map<int64_t, Totals> genNetTotals;  // by resend interval
Totals enetTotals;

void stampPayload(uint8_t* payload, int index) {
  std::memset(payload, 0, kPayload);
  double sent = nowSeconds();
  std::memcpy(payload, &sent, sizeof sent);
  std::memcpy(payload + sizeof sent, &index, sizeof index);
}

double latencyOf(const uint8_t* payload) {
  double sent;
  std::memcpy(&sent, payload, sizeof sent);
  return nowSeconds() - sent;
}

void report(benchmark::State& state, Totals& totals, double seconds, double latencySum) {
  totals.messages += kBatch;
  totals.seconds += seconds;
  totals.latencySum += latencySum;
  state.counters["msgs_per_s"] = benchmark::Counter(totals.messages / totals.seconds);
  state.counters["latency_ms"] = benchmark::Counter(1000.0 * totals.latencySum / totals.messages);
}

// --- this library ---

struct GenNetLink {
  NetTransport* server = nullptr;
  NetTransport* client = nullptr;
  NetAdvertiser* advertiser = nullptr;
  NetSession* serverSession = nullptr;
  NetSession* clientSession = nullptr;
  std::unique_ptr<LossyProxy> proxy;

  void pollAll() {
    client->poll();
    proxy->pump();
    server->poll();
    proxy->pump();
  }
  bool open();
  ~GenNetLink() {
    if (advertiser) advertiser->release();
    if (client) client->release();
    if (server) server->release();
  }
};

bool GenNetLink::open() {
  NetTransportParams fast;
  fast.sendRate = fast.receiveRate = 4096;
  fast.packetSize = 512;
  NetTransportAuthority* authority = getNetTransportAuthority();
  if (authority->createTransport(&server, "UDP", 0) ||
      authority->createTransport(&client, "UDP", 0)) {
    return false;
  }
  server->setParameters(fast);
  client->setParameters(fast);
  uint16_t serverPort = static_cast<GenNet::TransportBase*>(server)->localPort();
  proxy = std::make_unique<LossyProxy>(serverPort, kDropShare, 43);
  if (!proxy->isOpen()) return false;
  server->createAdvertiser(&advertiser);
  NetGameInfo info{};
  std::memcpy(info.gameId, kGameId, 16);
  info.flags = 1;
  info.maxPlayers = 2;
  advertiser->setGameInfo(&info);
  advertiser->startAdvertising();
  NetBrowser* browser = nullptr;
  client->createBrowser(&browser);
  std::vector<NetGameEntry> games(1);
  NetBrowseRequest request{};
  request.games = games.data();
  request.capacity = 1;
  request.broadcastPort = kNetNoBroadcast;
  std::string proxyText = "UDP:127.0.0.1:" + std::to_string(proxy->clientSidePort());
  const char* addresses[] = {proxyText.c_str()};
  request.gameAddresses = addresses;
  request.gameAddressCount = 1;
  std::memcpy(request.gameId, kGameId, 16);
  request.wantedFlags = 1;
  request.highestValue = 0xFFFFFFFF;
  request.mostPlayers = 255;
  browser->startBrowse(&request);
  double deadline = nowSeconds() + 10;
  while (request.gameCount == 0 && nowSeconds() < deadline) pollAll();
  if (request.gameCount == 0) return false;
  browser->connect(&games[0], nullptr, 0);
  while (!clientSession && nowSeconds() < deadline) {
    pollAll();
    NetConnectRequest pending;
    if (!serverSession && advertiser->receiveConnectRequest(&pending) == 0) {
      advertiser->acceptConnect(&pending, &serverSession);
    }
    browser->pollConnect(&clientSession);
  }
  browser->release();
  if (!clientSession || !serverSession) return false;
  clientSession->createMessageLayer();
  serverSession->createMessageLayer();
  return true;
}

void BM_GenNetReliableMessages(benchmark::State& state) {
  GenNetLink link;
  if (!link.open()) {
    state.SkipWithError("could not connect through the proxy");
    return;
  }
  NetMessageLayer* out = link.clientSession->getMessageLayer();
  NetMessageLayer* in = link.serverSession->getMessageLayer();
  out->setResendInterval(uint32_t(state.range(0)));
  for (auto _ : state) {
    int sent = 0, received = 0;
    double latencySum = 0, start = nowSeconds();
    while (received < kBatch) {
      while (sent < kBatch && sent - received < kMostInFlight) {
        NetMessageSlot* slot = out->allocMessage();
        if (!slot) break;
        slot->length = kPayload;
        stampPayload(slot->payload, sent);
        out->send(slot, nullptr);
        ++sent;
      }
      link.pollAll();
      const uint8_t* data;
      int length;
      while (in->receive(&data, &length) == 0) {
        latencySum += latencyOf(data);
        ++received;
      }
    }
    report(state, genNetTotals[state.range(0)], nowSeconds() - start, latencySum);
  }
}

// --- ENet, the reference ---

struct EnetLink {
  ENetHost* server = nullptr;
  ENetHost* client = nullptr;
  ENetPeer* clientPeer = nullptr;
  std::unique_ptr<LossyProxy> proxy;
  int received = 0;
  double latencySum = 0;
  bool serverConnected = false;
  bool clientConnected = false;

  void serviceAll() {
    ENetEvent event;
    while (enet_host_service(client, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) clientConnected = true;
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
    proxy->pump();
    while (enet_host_service(server, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) serverConnected = true;
      if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        latencySum += latencyOf(event.packet->data);
        ++received;
        enet_packet_destroy(event.packet);
      }
    }
    proxy->pump();
  }
  bool open() {
    ENetAddress any{ENET_HOST_ANY, 0};
    server = enet_host_create(&any, 1, 1, 0, 0);
    client = enet_host_create(nullptr, 1, 1, 0, 0);
    if (!server || !client || server->address.port == 0) return false;
    proxy = std::make_unique<LossyProxy>(server->address.port, kDropShare, 43);
    if (!proxy->isOpen()) return false;
    ENetAddress target;
    enet_address_set_host_ip(&target, "127.0.0.1");
    target.port = proxy->clientSidePort();
    clientPeer = enet_host_connect(client, &target, 1, 0);
    double deadline = nowSeconds() + 10;
    while (!(serverConnected && clientConnected) && nowSeconds() < deadline) serviceAll();
    return serverConnected && clientConnected;
  }
  ~EnetLink() {
    if (client) enet_host_destroy(client);
    if (server) enet_host_destroy(server);
  }
};

void BM_EnetReliableMessages(benchmark::State& state) {
  EnetLink link;
  if (!link.open()) {
    state.SkipWithError("could not connect through the proxy");
    return;
  }
  for (auto _ : state) {
    int sent = 0;
    link.received = 0;
    link.latencySum = 0;
    double start = nowSeconds();
    while (link.received < kBatch) {
      while (sent < kBatch && sent - link.received < kMostInFlight) {
        uint8_t payload[kPayload];
        stampPayload(payload, sent);
        enet_peer_send(link.clientPeer, 0,
                       enet_packet_create(payload, kPayload, ENET_PACKET_FLAG_RELIABLE));
        ++sent;
      }
      link.serviceAll();
    }
    report(state, enetTotals, nowSeconds() - start, link.latencySum);
  }
}

// The resend interval: the default 2000 ms and the shortest a caller may set.
BENCHMARK(BM_GenNetReliableMessages)
    ->ArgName("resend_ms")
    ->Arg(2000)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_EnetReliableMessages)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  // Broadcasting stays off: everything here talks to the loop-back address.
  std::string settings = "/tmp/bench_net_settings_" + std::to_string(plat::tickMs()) + ".ini";
  if (FILE* file = std::fopen(settings.c_str(), "w")) {
    std::fputs("[Software\\Qorvel\\Grivon 3D Multiplayer]\nbroadcast address=off\n", file);
    std::fclose(file);
  }
  plat::setSettingsFile(settings);
  if (enet_initialize() != 0) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  enet_deinitialize();
  std::remove(settings.c_str());
  for (const auto& [resendMs, totals] : genNetTotals) {
    if (totals.seconds <= 0 || enetTotals.seconds <= 0) continue;
    double rate = (totals.messages / totals.seconds) / (enetTotals.messages / enetTotals.seconds);
    double latency =
        (totals.latencySum / totals.messages) / (enetTotals.latencySum / enetTotals.messages);
    // In the reporter's form, which scripts/bench.sh gathers (above 1: ours is faster).
    std::printf(
        "ratio: GenNet (resend %lld ms) against ENet, messages a second: %.2fx (mean latency "
        "%.2f x ENet's)\n",
        static_cast<long long>(resendMs), rate, latency);
  }
  return 0;
}
