#include "net/layers/MessageLayer.h"

#include "net/layers/SequenceNumbers.h"
#include "net/session/Session.h"
#include "net/transport/SharedClock.h"
#include "platform/Clock.h"

#include <cstring>

namespace GenNet {
namespace {

enum SubKind { kAcknowledge = 0, kGapReport = 1, kData = 2, kProbe = 3 };
// A window of numbers in flight: far less than half the 12-bit space.
constexpr uint32_t kWindow = 1024;
enum Stat {
  kSent = 1,
  kSentBytes,
  kResent,
  kAhead,
  kDroppedFull,
  kReceived,
  kReceivedBytes,
  kSendCapacity,
  kReceiveCapacity,
  kSendFree,
  kReceiveFree
};

uint32_t roundToWord(uint32_t size) { return (size + 3) & ~3u; }

}  // namespace

MessageLayer::MessageLayer(Session* session) : session_(session), lastProgress_(sharedClock()) {}

NetMessageSlot* MessageLayer::slotAt(int32_t offset) {
  return reinterpret_cast<NetMessageSlot*>(sendRing_.body(offset));
}

NetMessageSlot* MessageLayer::allocMessage() {
  if (nextToAssign_ - highestAcked_ >= kWindow) return nullptr;
  int32_t offset = sendRing_.reserve(kReservedEntry);
  if (offset < 0) return nullptr;
  reservedOffset_ = offset;
  NetMessageSlot* slot = slotAt(offset);
  std::memset(slot, 0, sizeof *slot);
  return slot;
}

int MessageLayer::send(NetMessageSlot* slot, uint32_t* sequence) {
  if (reservedOffset_ < 0 || slot != slotAt(reservedOffset_)) return NetStatus::kInvalidParameter;
  if (slot->length == 0 || slot->length > kNetMaxMessagePayload) {
    cancelMessage(slot);
    return NetStatus::kFailed;
  }
  ++stats_[kSent];
  stats_[kSentBytes] += slot->length;
  slot->sequence = nextToAssign_;
  slot->flags = 0;
  slot->lastSent = 0;
  if (sequence) *sequence = nextToAssign_;
  ++nextToAssign_;
  sendRing_.commit(reservedOffset_, roundToWord(4 + kSlotHeader + slot->length));
  reservedOffset_ = -1;
  return NetStatus::kOk;
}

void MessageLayer::cancelMessage(NetMessageSlot* slot) {
  if (reservedOffset_ >= 0 && slot == slotAt(reservedOffset_)) reservedOffset_ = -1;
}

void MessageLayer::discardUnsent() {
  for (int32_t offset = sendRing_.front(); offset >= 0; offset = sendRing_.next(offset)) {
    NetMessageSlot* slot = slotAt(offset);
    if (slot->flags & kSent) continue;
    nextToAssign_ = slot->sequence;
    sendRing_.truncateAt(offset);
    return;
  }
}

int MessageLayer::receive(const uint8_t** data, int* length) {
  return receiveRing_.takeFront(data, length) ? NetStatus::kOk : NetStatus::kNoMessage;
}

int MessageLayer::setSendBufferSize(int bytes) {
  sendRing_.reset(bytes > 0 ? uint32_t(bytes) : 0);
  reservedOffset_ = -1;
  return NetStatus::kOk;
}

int MessageLayer::setReceiveBufferSize(int bytes) {
  receiveRing_.reset(bytes > 0 ? uint32_t(bytes) : 0);
  return NetStatus::kOk;
}

int MessageLayer::setResendInterval(uint32_t ms) {
  if (ms < 50 || ms > 4000) return NetStatus::kInvalidParameter;
  resendMs_ = ms;
  return NetStatus::kOk;
}

int MessageLayer::getStats(uint32_t stats[12]) {
  stats_[kSendCapacity] = sendRing_.capacity();
  stats_[kReceiveCapacity] = receiveRing_.capacity();
  stats_[kSendFree] = sendRing_.freeBytes();
  stats_[kReceiveFree] = receiveRing_.freeBytes();
  stats_.copyTo(stats);
  return NetStatus::kOk;
}

int MessageLayer::resetStats() {
  stats_.reset();
  return NetStatus::kOk;
}

uint32_t MessageLayer::msSinceLastAcknowledge() { return msSince(plat::tickMs(), lastProgress_); }

void MessageLayer::getRoundTripStats(float* mean, float* variance) {
  float average = rttSum_ / rttCount_;
  if (mean) *mean = average;
  if (variance) *variance = rttSquares_ / rttCount_ - average * average;
}

void MessageLayer::queueKeepAlive() {
  sendRing_.clear();
  int32_t offset = sendRing_.reserve(kReservedEntry);
  if (offset < 0) return;
  NetMessageSlot* slot = slotAt(offset);
  std::memset(slot, 0, sizeof *slot);
  slot->sequence = nextToAssign_++;
  sendRing_.commit(offset, roundToWord(4 + kSlotHeader));
}

int MessageLayer::writeControl(uint8_t* buffer, int subKind, uint32_t number) {
  buffer[0] = 1;
  buffer[1] = uint8_t(subKind << 4 | ((number >> 8) & 0xF));
  buffer[2] = uint8_t(number);
  return 3;
}

int MessageLayer::writeChunk(uint8_t* buffer, int space) {
  if (space < 3) return 0;
  uint32_t now = sharedClock();
  // A slot handed out and not yet sent must not be moved by a keep-alive.
  if (sendRing_.isEmpty() && reservedOffset_ < 0 && keepAliveMs_ != 0 &&
      now - lastProgress_ >= keepAliveMs_ && !isFuture(now, lastProgress_)) {
    queueKeepAlive();
  }
  if (ackState_ == kAckOwed) {
    ackState_ = kNothingOwed;
    return writeControl(buffer, kAcknowledge, nextExpected_ - 1);
  }
  if (ackState_ == kGapOwed) {
    ackState_ = kGapSent;
    return writeControl(buffer, kGapReport, nextExpected_ - 1);
  }
  if (sendRing_.isEmpty()) return 0;
  uint32_t attempt = session_->buildAttempt();
  NetMessageSlot* due = nullptr;
  for (int32_t offset = sendRing_.front(); offset >= 0; offset = sendRing_.next(offset)) {
    NetMessageSlot* slot = slotAt(offset);
    if ((slot->flags & kSent) && now - slot->lastSent <= resendMs_) continue;
    due = slot;
    break;
  }
  if (!due) {
    if (chunkMark_ == attempt) return 0;
    chunkMark_ = attempt;
    return writeControl(buffer, kProbe, nextToAssign_);
  }
  int payload = due->length;
  if (payload + 3 > space) return 0;
  writeControl(buffer, kData, due->sequence);
  buffer[0] = uint8_t(payload + 1);
  std::memcpy(buffer + 3, due->payload, size_t(payload));
  if (!(due->flags & kSent)) {
    due->flags |= kSent;
    if (timedMark_ != attempt) {
      due->flags |= kTimed;
      timedMark_ = attempt;
    }
  } else {
    due->flags &= ~uint32_t(kTimed);
    ++stats_[kResent];
  }
  chunkMark_ = attempt;
  due->lastSent = now;
  return payload + 3;
}

// Only numbers this layer has given out can be acknowledged: one at or past
// the next to assign would drop undelivered messages and wedge the window.
bool MessageLayer::isPlausibleAcknowledge(uint32_t number) const {
  return sequenceDiff(number, nextToAssign_) < 0;
}

void MessageLayer::handleAcknowledge(uint32_t number) {
  if (sequenceDiff(number, highestAcked_) <= 0 || sendRing_.isEmpty()) return;
  if (!isPlausibleAcknowledge(number)) return;
  uint32_t now = sharedClock();
  highestAcked_ = number;
  lastProgress_ = now;
  for (int32_t offset = sendRing_.front(); offset >= 0; offset = sendRing_.front()) {
    NetMessageSlot* slot = slotAt(offset);
    if (sequenceDiff(slot->sequence, number) > 0) break;
    if (slot->flags & kTimed) {
      float sample = float(now - slot->lastSent);
      rttCount_ = rttCount_ * 0.9f + 1.0f;
      rttSum_ = rttSum_ * 0.9f + sample;
      rttSquares_ = rttSquares_ * 0.9f + sample * sample;
    }
    sendRing_.popFront();
  }
}

void MessageLayer::handleGapReport(uint32_t number) {
  if (sequenceDiff(number, highestAcked_) < 0 || !isPlausibleAcknowledge(number)) return;
  if (sequenceDiff(number, highestAcked_) > 0) {
    highestAcked_ = number;
    lastProgress_ = sharedClock();
  }
  int32_t offset = sendRing_.front();
  while (offset >= 0 && sequenceDiff(slotAt(offset)->sequence, number) <= 0) {
    sendRing_.popFront();
    offset = sendRing_.front();
  }
  for (; offset >= 0; offset = sendRing_.next(offset)) {
    NetMessageSlot* slot = slotAt(offset);
    if (!(slot->flags & kSent)) break;
    slot->lastSent -= resendMs_ - 1;
  }
}

void MessageLayer::handleData(uint32_t number, const uint8_t* payload, int length) {
  int32_t order = sequenceDiff(number, nextExpected_);
  if (order < 0) {
    ackState_ = kAckOwed;
    return;
  }
  if (order > 0) {
    ++stats_[kAhead];
    if (ackState_ != kGapSent) ackState_ = kGapOwed;
    return;
  }
  if (length > 0) {
    uint32_t size = uint32_t(length) + 4;
    int32_t offset = receiveRing_.reserve(size);
    if (offset < 0) {
      ++stats_[kDroppedFull];
      return;
    }
    std::memcpy(receiveRing_.body(offset), payload, size_t(length));
    receiveRing_.commit(offset, size);
    ++stats_[kReceived];
    stats_[kReceivedBytes] += uint32_t(length);
  }
  ++nextExpected_;
  ackState_ = kAckOwed;
}

void MessageLayer::handleChunk(const uint8_t* chunk) {
  int length = chunk[0];
  if (length == 0) return;
  int subKind = (chunk[1] >> 4) & 3;
  uint32_t low = uint32_t(chunk[1] & 0xF) << 8 | chunk[2];
  switch (subKind) {
    case kAcknowledge: handleAcknowledge(unwrapSequence(low, highestAcked_)); break;
    case kGapReport: handleGapReport(unwrapSequence(low, highestAcked_)); break;
    case kData:
      // No message is longer than a send slot holds: a longer payload is
      // refused as if it were lost, the session kept (its sender resends
      // what it really sent under that number).
      if (length - 1 > kNetMaxMessagePayload) {
        ++refusedOversized_;
        break;
      }
      handleData(unwrapSequence(low, nextExpected_), chunk + 3, length - 1);
      break;
    case kProbe:
      if (sequenceDiff(unwrapSequence(low, nextExpected_), nextExpected_) > 0 &&
          ackState_ != kGapSent) {
        ackState_ = kGapOwed;
      }
      break;
  }
}

}  // namespace GenNet
