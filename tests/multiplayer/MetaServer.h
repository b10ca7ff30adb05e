#pragma once
// A test directory server (never shipped) on 127.0.0.1: it answers the
// shell's listing request with a scripted reply, well formed or broken in one
// chosen way, on a thread of its own.

#include "platform/Socket.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace testmeta {

struct MetaEntry {
  std::string address;  // a game's address text
  bool subDirectory = false;
};

inline MetaEntry game(const std::string& address) { return {address, false}; }
inline MetaEntry subDirectory() { return {"", true}; }

enum class ReplyMode {
  Listing,             // the whole reply in one send
  TwoSegments,         // the same reply in two sends some time apart
  WrongHeader,         // protocol field 31
  BadStatus,           // status 5
  NegativeCount,       // entry count -1
  LengthTooLong,       // announces 70000 bytes
  LengthTooShort,      // announces 8 bytes
  LengthBeyondBytes,   // announces 100 bytes more than it sends, then closes
  Silence,             // reads the request, answers nothing
  Endless,             // announces the longest listing and sends it a byte at a time, without end
  Flood,               // the listing, then megabytes more as fast as they go
  CountBeyondEntries,  // entry count 1000 for the entries it has
  CountZero,           // entry count 0 with its entries there
  BadStrings,          // texts of wide units, a zero unit, thousands of units, one past the end
};

// A listing reply of the entries, as a directory server sends it.
std::vector<uint8_t> buildListingReply(const std::vector<MetaEntry>& entries, uint16_t status = 0,
                                       int16_t count = -32768);
// The reply of BadStrings: of its six entries only the first and the third
// ("UDP:127.0.0.1:47001", "UDP:127.0.0.1:47003" cut at its zero unit) are
// game addresses, and the fifth, whose owner claims more units than follow,
// ends the walk.
std::vector<uint8_t> buildBadStringsReply();

class MetaServer {
 public:
  MetaServer(ReplyMode mode, std::vector<MetaEntry> entries);
  ~MetaServer();
  MetaServer(const MetaServer&) = delete;
  MetaServer& operator=(const MetaServer&) = delete;

  bool started() const { return port_ != 0; }
  uint16_t port() const { return port_; }
  std::string addressText() const { return "TCP:127.0.0.1:" + std::to_string(port_); }
  // Requests that were well-formed listings of "/Kelvaro".
  int goodRequests() const { return goodRequests_; }
  // Connections whose peer had closed by the time the server looked again.
  int closedByPeer() const { return closedByPeer_; }

 private:
  void serve();
  void answer(plat::TcpStream& stream);

  ReplyMode mode_;
  std::vector<MetaEntry> entries_;
  plat::TcpListener listener_;
  uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> goodRequests_{0};
  std::atomic<int> closedByPeer_{0};
  std::thread thread_;
};

}  // namespace testmeta
