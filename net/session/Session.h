#pragma once
// One connection between this host and one peer over a transport. Each side
// names the session by an index in its own table; every packet carries the
// receiver's index. The session paces its packets, fills them from its
// layers and keeps the pacing agreed with the peer through control chunks.

#include "net/NetInterfaces.h"
#include "net/transport/NetAddress.h"
#include "net/transport/StatCounters.h"

#include <cstdint>
#include <memory>

namespace GenNet {

class MessageLayer;
class TransportBase;
class UpdateLayer;

class Session final : public NetSession {
 public:
  Session();
  virtual ~Session();

  void close() override;
  void getAddressText(char* text, int size) override;
  int createMessageLayer() override;
  int createUpdateLayer() override;
  void destroyMessageLayer() override;
  void destroyUpdateLayer() override;
  NetMessageLayer* getMessageLayer() override;
  NetUpdateLayer* getUpdateLayer() override;
  int setFraction(double fraction) override;
  double getFraction() override { return fraction_; }
  int getStats(uint32_t stats[13]) override;
  int resetStats() override;

  // Stores the indexes and the address and adds the session to the
  // transport's table under `localIndex`.
  bool initialise(TransportBase* transport, int localIndex, int peerIndex, const NetAddress& peer);
  // Builds the body of the next packet into `packet` (bytes 0-2 are the
  // transport's): its length, or 0 when nothing is due.
  int buildPacket(uint8_t* packet, int limit);
  void handlePacket(const uint8_t* packet, int length);

  uint32_t buildAttempt() const { return buildAttempt_; }
  int localIndex() const { return localIndex_; }
  int peerIndex() const { return peerIndex_; }
  const NetAddress& peerAddress() const { return peer_; }
  bool isClosed() const { return closed_; }
  uint32_t closeTime() const { return closeTime_; }
  uint32_t token() const { return token_; }
  void setToken(uint32_t token) { token_ = token; }
  TransportBase* transport() const { return transport_; }

  Session* nextInList = nullptr;  // the transport's open or closed list

  // The pacing that the peer asked for (for tests and statistics).
  uint32_t sendInterval() const { return sendInterval_; }
  int peerPacketLimit() const { return peerPacketLimit_; }

 private:
  int writeControlChunks(uint8_t* buffer, int space);
  void readControlChunk(const uint8_t* chunk);

  TransportBase* transport_ = nullptr;
  std::unique_ptr<MessageLayer> messages_;
  std::unique_ptr<UpdateLayer> updates_;
  bool hadMessageLayer_ = false;
  int localIndex_ = 0;
  int peerIndex_ = 0;
  uint32_t token_ = 0;
  double fraction_ = 0.0;
  bool closed_ = false;
  uint32_t closeTime_ = 0;
  NetAddress peer_;
  uint32_t peerAnnounced_ = 0;
  bool ackOwed_ = false;
  uint32_t sendInterval_ = 100;
  int peerPacketLimit_ = 256;
  uint32_t peerAcknowledged_ = 0;
  uint32_t lastPacket_ = 0;
  uint32_t buildAttempt_ = 1;
  StatCounters<13> stats_;
};

}  // namespace GenNet
