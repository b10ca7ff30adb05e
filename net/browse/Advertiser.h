#pragma once
// Runs on the host of a game: answers browse queries with an announcement,
// reports the game to master servers every 15 s, and queues connect
// requests for its owner to accept.

#include "net/NetInterfaces.h"
#include "net/browse/Connectionless.h"
#include "net/layers/ByteRing.h"
#include "net/resolve/AddressResolver.h"
#include "net/transport/NetAddress.h"

#include <memory>
#include <vector>

namespace GenNet {

class TransportBase;

class Advertiser final : public NetAdvertiser {
 public:
  Advertiser();
  virtual ~Advertiser();

  void release() override;
  int setGameInfo(const NetGameInfo* info) override;
  int setAnnounceAddresses(const char* const* addresses) override;
  int startAdvertising() override;
  int stopAdvertising() override;
  int receiveConnectRequest(NetConnectRequest* out) override;
  int acceptConnect(const NetConnectRequest* request, NetSession** out) override;

  bool initialise(TransportBase* transport);
  void tick();
  void handlePacket(const uint8_t* packet, int length, const NetAddress& from);
  void detachTransport() { transport_ = nullptr; }

  static constexpr uint32_t kPendingRingBytes = 4400;
  static constexpr uint32_t kMasterEveryMs = 15000;
  static constexpr uint32_t kRejoinPauseMs = 10000;  // after a session closed

 private:
  struct Master {
    NetAddress address;
    uint32_t lastAnnounced;
  };

  static void resolvedMaster(void* advertiser, void* unused, const NetAddress* address);
  void handleQuery(const uint8_t* packet, int length, const NetAddress& from);
  void handleConnect(const uint8_t* packet, int length, const NetAddress& from);
  void sendAccept(uint32_t token, int index, const NetAddress& to);
  bool isPending(uint32_t token, const NetAddress& from);

  TransportBase* transport_ = nullptr;
  bool advertising_ = false;
  bool firstAnnouncement_ = false;
  bool hasInfo_ = false;
  uint8_t gameId_[16] = {};
  uint8_t announcement_[kAnnouncementHeader + kNetMaxGameData] = {};
  int announcementLength_ = 0;
  uint8_t masterAnnouncement_[kMasterAnnouncementBytes] = {};
  ByteRing pending_{kPendingRingBytes};
  std::vector<Master> masters_;
  std::unique_ptr<AddressResolver> resolver_;
};

}  // namespace GenNet
