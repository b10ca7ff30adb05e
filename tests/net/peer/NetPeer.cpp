// netpeer: a headless game host for tests. It advertises one game on the
// loop-back address, accepts every connection, echoes each message and each
// update back to its sender, and exits when the last client has said
// goodbye or when its time is up. It exits 0 when every client left by
// itself and no update was dropped inside the library (a full receive ring).
//
//   netpeer [--transport UDP|IPX] [--seconds N]
//
// Its first line of output is the game's address text, for the client to
// query directly (broadcasting stays off).

#include "net/NetInterfaces.h"
#include "net/transport/TransportBase.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "tests/net/peer/PeerGame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Client {
  NetSession* session = nullptr;
  std::deque<std::vector<uint8_t>> updates;   // received, waiting to go back
  std::deque<std::vector<uint8_t>> messages;  // likewise, while the send ring is full
  bool saidGoodbye = false;
};

int echoUpdate(uint8_t* buffer, int space, NetSession*, void* context) {
  auto* client = static_cast<Client*>(context);
  if (client->updates.empty() || int(client->updates.front().size()) > space) return 0;
  std::vector<uint8_t> update = std::move(client->updates.front());
  client->updates.pop_front();
  std::memcpy(buffer, update.data(), update.size());
  return int(update.size());
}

bool isGoodbye(const std::vector<uint8_t>& message) {
  return message.size() == sizeof netpeer::kGoodbye - 1 &&
         std::memcmp(message.data(), netpeer::kGoodbye, message.size()) == 0;
}

void echoMessages(Client& client) {
  NetMessageLayer* layer = client.session->getMessageLayer();
  const uint8_t* data = nullptr;
  int length = 0;
  while (layer->receive(&data, &length) == NetStatus::kOk)
    client.messages.emplace_back(data, data + length);
  while (!client.messages.empty()) {
    NetMessageSlot* slot = layer->allocMessage();
    if (!slot) break;  // the rest goes when the peer has acknowledged more
    std::vector<uint8_t>& message = client.messages.front();
    slot->length = uint8_t(message.size());
    std::memcpy(slot->payload, message.data(), message.size());
    layer->send(slot, nullptr);
    client.saidGoodbye = client.saidGoodbye || isGoodbye(message);
    client.messages.pop_front();
  }
  NetUpdateLayer* updates = client.session->getUpdateLayer();
  while (updates->receive(&data, &length) == NetStatus::kOk) {
    client.updates.emplace_back(data, data + length);
  }
}

NetAdvertiser* startAdvertising(NetTransport* transport) {
  NetAdvertiser* advertiser = nullptr;
  if (transport->createAdvertiser(&advertiser) != NetStatus::kOk) return nullptr;
  NetGameInfo info{};
  std::memcpy(info.gameId, netpeer::kGameId, 16);
  info.flags = netpeer::kGameFlags;
  info.value = netpeer::kGameValue;
  info.maxPlayers = 8;
  info.dataLength = sizeof netpeer::kGameText;
  std::memcpy(info.data, netpeer::kGameText, sizeof netpeer::kGameText);
  advertiser->setGameInfo(&info);
  advertiser->startAdvertising();
  return advertiser;
}

std::string gameAddressText(NetTransport* transport) {
  auto* base = static_cast<GenNet::TransportBase*>(transport);
  char text[64];
  if (std::strcmp(transport->getName(), "IPX") == 0) {
    // The IPX socket rides on UDP port 47880 + k; the node is 127.0.0.1.
    std::snprintf(text, sizeof text, "IPX:00000000 - 7F0000010000:%u",
                  unsigned(0x4040 + (base->localPort() - 47880)));
  } else {
    std::snprintf(text, sizeof text, "UDP:127.0.0.1:%u", unsigned(base->localPort()));
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const char* transportName = "UDP";
  uint32_t seconds = 60;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--transport") == 0) transportName = argv[i + 1];
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = uint32_t(std::atoi(argv[i + 1]));
  }
  NetTransport* transport = nullptr;
  int status = getNetTransportAuthority()->createTransport(&transport, transportName, 0);
  if (status != NetStatus::kOk) {
    std::fprintf(stderr, "netpeer: no %s transport (status %d)\n", transportName, status);
    return 1;
  }
  transport->setParameters(netpeer::fastParameters());
  NetAdvertiser* advertiser = startAdvertising(transport);
  if (!advertiser) return 1;
  std::printf("%s\n", gameAddressText(transport).c_str());
  std::fflush(stdout);

  std::vector<std::unique_ptr<Client>> clients;
  bool anyJoined = false, droppedInside = false;
  uint32_t start = plat::tickMs();
  while (plat::tickDiff(plat::tickMs(), start) < int32_t(seconds * 1000)) {
    transport->poll();
    NetConnectRequest request;
    while (advertiser->receiveConnectRequest(&request) == NetStatus::kOk) {
      auto client = std::make_unique<Client>();
      if (advertiser->acceptConnect(&request, &client->session) != NetStatus::kOk) continue;
      client->session->createMessageLayer();
      client->session->createUpdateLayer();
      client->session->getUpdateLayer()->addProducer(echoUpdate, client.get(), false);
      clients.push_back(std::move(client));
      anyJoined = true;
    }
    for (auto& client : clients) echoMessages(*client);
    // A client that said goodbye leaves once its echo has been acknowledged.
    for (size_t i = 0; i < clients.size();) {
      NetMessageLayer* layer = clients[i]->session->getMessageLayer();
      if (clients[i]->saidGoodbye && !layer->hasPendingOutput()) {
        uint32_t updateStats[6];
        clients[i]->session->getUpdateLayer()->getStats(updateStats);
        constexpr int kUpdatesDroppedFull = 1;
        droppedInside = droppedInside || updateStats[kUpdatesDroppedFull] != 0;
        clients[i]->session->close();
        clients.erase(clients.begin() + long(i));
      } else {
        ++i;
      }
    }
    if (anyJoined && clients.empty()) break;
    plat::sleepMs(1);
  }
  advertiser->release();
  transport->release();
  if (droppedInside) return 3;
  return anyJoined && clients.empty() ? 0 : 2;
}
