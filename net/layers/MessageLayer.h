#pragma once
// The reliable message layer of a session: every message reaches the peer's
// application once and in order. Sent messages wait in the send ring until
// the peer acknowledges them; they are resent on a timer and at once when
// the peer reports a gap.

#include "net/NetInterfaces.h"
#include "net/layers/ByteRing.h"
#include "net/transport/StatCounters.h"

#include <cstdint>

namespace GenNet {

class Session;

class MessageLayer final : public NetMessageLayer {
 public:
  explicit MessageLayer(Session* session);
  virtual ~MessageLayer() = default;

  NetMessageSlot* allocMessage() override;
  int send(NetMessageSlot* slot, uint32_t* sequence) override;
  void cancelMessage(NetMessageSlot* slot) override;
  void discardUnsent() override;
  int receive(const uint8_t** data, int* length) override;
  void setKeepAliveInterval(uint32_t ms) override { keepAliveMs_ = ms; }
  int setSendBufferSize(int bytes) override;
  int setReceiveBufferSize(int bytes) override;
  int setResendInterval(uint32_t ms) override;
  uint32_t getResendInterval() override { return resendMs_; }
  int getStats(uint32_t stats[12]) override;
  int resetStats() override;
  uint32_t getHighestAcknowledged() override { return highestAcked_; }
  bool hasPendingOutput() override { return !sendRing_.isEmpty(); }
  uint32_t msSinceLastAcknowledge() override;
  void getRoundTripStats(float* mean, float* variance) override;

  // For the session: one chunk into `buffer` (its total size, 0 for none),
  // and one received chunk (`chunk[0]` is its length byte).
  int writeChunk(uint8_t* buffer, int space);
  void handleChunk(const uint8_t* chunk);
  // Received messages refused for a payload longer than kNetMaxMessagePayload.
  uint32_t refusedOversized() const { return refusedOversized_; }

  // Ring entries of the send slot: sizes round up to whole words so that
  // every slot is aligned.
  static constexpr uint32_t kSlotHeader = 13;
  static constexpr uint32_t kReservedEntry = 256;

 private:
  enum AckState { kNothingOwed, kAckOwed, kGapOwed, kGapSent };
  enum SlotFlags : uint32_t { kSent = 1, kTimed = 2 };

  NetMessageSlot* slotAt(int32_t offset);
  void queueKeepAlive();
  int writeControl(uint8_t* buffer, int subKind, uint32_t number);
  void handleAcknowledge(uint32_t number);
  void handleGapReport(uint32_t number);
  void handleData(uint32_t number, const uint8_t* payload, int length);
  bool isPlausibleAcknowledge(uint32_t number) const;

  Session* session_;
  ByteRing sendRing_;
  ByteRing receiveRing_;
  int32_t reservedOffset_ = -1;  // the slot handed out and not yet sent
  uint32_t nextToAssign_ = 1;
  uint32_t highestAcked_ = 0;
  uint32_t nextExpected_ = 1;
  AckState ackState_ = kNothingOwed;
  uint32_t lastProgress_;
  uint32_t keepAliveMs_ = 0;
  uint32_t resendMs_ = 2000;
  uint32_t timedMark_ = 0;
  uint32_t chunkMark_ = 0;
  float rttCount_ = 1.0f;
  float rttSum_ = 1000.0f;
  float rttSquares_ = 1000000.0f;
  StatCounters<12> stats_;
  uint32_t refusedOversized_ = 0;
};

}  // namespace GenNet
