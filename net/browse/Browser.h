#pragma once
// Finds games and joins one. While browsing it runs its tasks round-robin
// (a broadcast query, queries to known game addresses, game-list and
// message requests to master servers) and gathers the announcements into
// the caller's list; connecting repeats a connect request until the game
// accepts and then yields a session.

#include "net/NetInterfaces.h"
#include "net/resolve/AddressResolver.h"
#include "net/transport/NetAddress.h"

#include <memory>
#include <string>
#include <vector>

namespace GenNet {

class TransportBase;

class Browser final : public NetBrowser {
 public:
  Browser();
  virtual ~Browser();

  void release() override;
  int startBrowse(NetBrowseRequest* request) override;
  int stopBrowse() override;
  // More than 400 bytes of data: 10; a full session table: 14.
  int connect(const NetGameEntry* entry, const void* data, int length) override;
  int pollConnect(NetSession** out) override;
  void cancelConnect() override;

  bool initialise(TransportBase* transport);
  void tick();
  void handlePacket(const uint8_t* packet, int length, const NetAddress& from);
  void detachTransport() { transport_ = nullptr; }

  // Tasks beyond this are not made: master servers cannot grow the list without end.
  static constexpr size_t kMostTasks = 512;
  // The games a master's list may have queried, as many as a directory's
  // reply names; and the list requests sent to one master.
  static constexpr uint32_t kMostListedGames = 64;
  static constexpr int kListRequestSends = 6;
  static constexpr int kGameQueryAnnouncements = 10;  // a game query ends after as many

 private:
  enum TaskKind { kBroadcastQuery, kGameQuery, kListRequest, kMessageRequest };
  struct Task {
    TaskKind kind;
    NetAddress address;
    uint32_t lastSend = 0;
    int sends = 0;
    int announcements = 0;
    uint32_t total = 0;
    uint32_t received = 0;
    uint32_t listed = 0;  // game queries made from its lists
    bool ended = false;
  };

  static void resolvedGame(void* browser, void* unused, const NetAddress* address);
  static void resolvedMaster(void* browser, void* unused, const NetAddress* address);
  void addTask(TaskKind kind, const NetAddress& address);
  Task* findTask(TaskKind kind, const NetAddress& address);
  bool runTask(Task& task);  // true when it sent a packet
  void sendBrowseQuery(const NetAddress& to);
  void sendListRequest(Task& task);
  void sendMessageRequest(const NetAddress& to);
  void sweepEndedTasks();
  void handleAnnouncement(const uint8_t* packet, int length, const NetAddress& from);
  void handleAccept(const uint8_t* packet, int length, const NetAddress& from);
  void handleGameList(const uint8_t* packet, int length, const NetAddress& from);
  void handleMessage(const uint8_t* packet, int length, const NetAddress& from);
  bool passesFilters(uint32_t flags, uint32_t value, uint32_t players) const;
  bool same(const NetAddress& a, const NetAddress& b) const;

  TransportBase* transport_ = nullptr;
  NetBrowseRequest* request_ = nullptr;
  std::vector<Task> tasks_;
  size_t cursor_ = 0;
  std::unique_ptr<AddressResolver> resolver_;
  std::string message_;
  bool connecting_ = false;
  bool accepted_ = false;
  NetAddress target_;
  uint8_t connectPacket_[512] = {};
  int localIndex_ = -1;
  int peerIndex_ = 0;
  uint32_t token_ = 0;
  uint32_t lastRequest_ = 0;
  uint8_t listRequest_[64] = {};
  uint8_t messageRequest_[32] = {};
};

}  // namespace GenNet
