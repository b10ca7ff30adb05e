#pragma once
// The transport base: one socket, the table of sessions, at most one browser
// and one advertiser, the parameters and the packet statistics. Everything
// happens inside poll(), once a frame: it ticks the browser or advertiser,
// takes in every waiting datagram, sends the paced packets of the open
// sessions and frees one session that has lingered long enough after closing.

#include "net/NetInterfaces.h"
#include "net/transport/DatagramSocket.h"
#include "net/transport/NetAddress.h"
#include "net/transport/StatCounters.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace GenNet {

class AddressResolver;
class Advertiser;
class Browser;
class Session;

inline constexpr int kMaxDatagram = 512;
inline constexpr uint8_t kConnectionless = 255;  // byte 2 of a packet outside sessions
inline constexpr uint8_t kToBrowser = 0xAA;
inline constexpr uint8_t kToAdvertiser = 0x92;

class TransportBase : public NetTransport {
 public:
  TransportBase();
  virtual ~TransportBase();
  TransportBase(const TransportBase&) = delete;
  TransportBase& operator=(const TransportBase&) = delete;

  void release() override;
  int poll() override;
  int getStats(uint32_t stats[8]) override;
  int resetStats() override;
  int createBrowser(NetBrowser** out) override;
  int createAdvertiser(NetAdvertiser** out) override;
  int setParameters(NetTransportParams params) override;
  void getParameters(NetTransportParams* out) override;

  // What the socket kind decides.
  virtual bool broadcastAddress(NetAddress* out, uint16_t port) = 0;  // false: broadcast off
  virtual std::unique_ptr<AddressResolver> createAddressResolver() = 0;
  virtual void formatAddress(const uint8_t* address, char* text, int size) = 0;
  virtual bool toSockAddr(const uint8_t* record, NetAddress* out) = 0;

  // Session table: a free index (-1 when the table is full), kept for the
  // caller until a session is added under it or it is given back.
  int reserveIndex();
  void releaseIndex(int index);
  void addSession(Session* session, int index);
  void moveToClosed(Session* session);
  Session* sessionAt(int index) const;
  Session* openSessions() const { return openList_; }
  Session* closedSessions() const { return closedList_; }
  int openSessionCount() const { return openCount_; }
  int usedSlotCount() const { return usedSlots_; }
  int tableCapacity() const { return int(table_.size()); }

  // A datagram to one address: checksum, statistics; 11 when the network is
  // down, else 0. sendUncounted leaves the statistics alone.
  int sendPacket(uint8_t* packet, int length, const NetAddress& to);
  void sendUncounted(uint8_t* packet, int length, const NetAddress& to);

  uint32_t changeCounter() const { return changes_; }
  const NetTransportParams& parameters() const { return params_; }
  int sessionPacketLimit() const { return packetLimit_; }
  uint32_t instanceId() const { return instanceId_; }
  int addressLength() const { return addressLength_; }
  int packedRecordSize() const { return packedRecordSize_; }
  uint16_t localPort() const { return port_; }

  void detachBrowser() { browser_ = nullptr; }
  void detachAdvertiser() { advertiser_ = nullptr; }

  static constexpr uint32_t kLingerMs = 300000;

 protected:
  // Opens the base and then the socket on `port`, or on the first free port
  // of [first, last] for 0: 0, 2, 4 or 5.
  int openSocket(uint16_t port, uint16_t first, uint16_t last);
  void setAddressSizes(int addressLength, int packedRecordSize);
  // The socket kind's mapping between its addresses and UDP endpoints.
  virtual bool toEndpoint(const NetAddress& address, plat::Ipv4Endpoint* out) = 0;
  virtual bool fromEndpoint(const plat::Ipv4Endpoint& endpoint, NetAddress* out) = 0;

 private:
  int openBase();
  void receiveStep();
  void dispatch(uint8_t* packet, int length, const NetAddress& from);
  int sendStep();
  void purgeStep();
  bool growTable();
  void advanceCursor();
  int transmit(uint8_t* packet, int length, const NetAddress& to);
  template <class Made, class Interface>
  int makeAttached(Made*& slot, Interface** out);

  std::unique_ptr<DatagramSocket> socket_;
  bool opened_ = false;
  uint16_t port_ = 0;
  Browser* browser_ = nullptr;
  Advertiser* advertiser_ = nullptr;
  StatCounters<8> stats_;
  uint32_t changes_ = 0;
  NetTransportParams params_;
  uint32_t sendIntervalMs_ = 100;
  int packetLimit_ = 256;
  uint32_t instanceId_ = 0;
  int addressLength_ = kInetAddressLength;
  int packedRecordSize_ = 6;
  std::vector<Session*> table_;
  std::vector<bool> reserved_;
  int openCount_ = 0;
  int usedSlots_ = 0;
  Session* openList_ = nullptr;
  Session* closedList_ = nullptr;
  Session* cursor_ = nullptr;
  uint32_t lastSend_ = 0;
};

}  // namespace GenNet
