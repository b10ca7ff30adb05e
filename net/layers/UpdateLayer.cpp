#include "net/layers/UpdateLayer.h"

#include "net/session/Session.h"
#include "platform/Clock.h"

#include <cstring>

namespace GenNet {
namespace {
enum Stat { kDroppedFull = 1, kProduced, kProducedBytes, kReceived, kReceivedBytes };
constexpr uint8_t kUpdateFlags = 0x40;
}  // namespace

UpdateLayer::UpdateLayer(Session* session) : session_(session) {}

int UpdateLayer::addProducer(NetUpdateProducer producer, void* context, bool atFront) {
  if (producerCount_ >= kMaxProducers) return NetStatus::kTableFull;
  if (atFront) {
    std::memmove(producers_ + 1, producers_, sizeof(Producer) * size_t(producerCount_));
    producers_[0] = {producer, context};
  } else {
    producers_[producerCount_] = {producer, context};
  }
  ++producerCount_;
  return NetStatus::kOk;
}

void UpdateLayer::removeProducer(NetUpdateProducer producer) {
  for (int i = 0; i < producerCount_; ++i) {
    if (producers_[i].callback != producer) continue;
    std::memmove(producers_ + i, producers_ + i + 1,
                 sizeof(Producer) * size_t(producerCount_ - i - 1));
    --producerCount_;
    if (nextProducer_ >= producerCount_) nextProducer_ = 0;
    return;
  }
}

int UpdateLayer::receive(const uint8_t** data, int* length) {
  return ring_.takeFront(data, length) ? NetStatus::kOk : NetStatus::kNoUpdate;
}

void UpdateLayer::skipToNewest() {
  for (int32_t offset = ring_.front(); offset >= 0 && ring_.next(offset) >= 0;
       offset = ring_.front()) {
    ring_.popFront();
  }
}

int UpdateLayer::getStats(uint32_t stats[6]) {
  stats_.copyTo(stats);
  return NetStatus::kOk;
}

int UpdateLayer::resetStats() {
  stats_.reset();
  return NetStatus::kOk;
}

int UpdateLayer::setReceiveBufferSize(int bytes) {
  if (!ring_.isEmpty()) return NetStatus::kBufferBusy;
  ring_.reset(bytes > 0 ? uint32_t(bytes) : 0);
  return NetStatus::kOk;
}

int UpdateLayer::writeChunk(uint8_t* buffer, int space) {
  int payloadSpace = space - 2 < 255 ? space - 2 : 255;
  if (payloadSpace < 1) return 0;
  if (session_->buildAttempt() != seenAttempt_) {
    seenAttempt_ = session_->buildAttempt();
    nextProducer_ = 0;
  }
  while (nextProducer_ < producerCount_) {
    Producer producer = producers_[nextProducer_++];
    int written = producer.callback(buffer + 2, payloadSpace, session_, producer.context);
    if (written <= 0) continue;
    if (written > payloadSpace) written = payloadSpace;  // never trust a producer past its space
    buffer[0] = uint8_t(written);
    buffer[1] = kUpdateFlags;
    ++stats_[kProduced];
    stats_[kProducedBytes] += uint32_t(written);
    return written + 2;
  }
  return 0;
}

void UpdateLayer::handleChunk(const uint8_t* chunk) {
  uint32_t length = chunk[0];
  if (length == 0) return;
  int32_t offset = ring_.reserve(length + 4);
  if (offset < 0) {
    ++stats_[kDroppedFull];
    return;
  }
  std::memcpy(ring_.body(offset), chunk + 2, length);
  ring_.commit(offset, length + 4);
  ++stats_[kReceived];
  stats_[kReceivedBytes] += length;
}

}  // namespace GenNet
