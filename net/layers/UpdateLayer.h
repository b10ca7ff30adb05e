#pragma once
// The update layer of a session: unreliable, frequently refreshed state.
// Producers write straight into the packet being built; received payloads
// wait for the application, which may skip to the newest.

#include "net/NetInterfaces.h"
#include "net/layers/ByteRing.h"
#include "net/transport/StatCounters.h"

#include <cstdint>

namespace GenNet {

class Session;

class UpdateLayer final : public NetUpdateLayer {
 public:
  explicit UpdateLayer(Session* session);
  virtual ~UpdateLayer() = default;

  int addProducer(NetUpdateProducer producer, void* context, bool atFront) override;
  void removeProducer(NetUpdateProducer producer) override;
  int receive(const uint8_t** data, int* length) override;
  void skipToNewest() override;
  int getStats(uint32_t stats[6]) override;
  int resetStats() override;
  int setReceiveBufferSize(int bytes) override;

  // For the session: one chunk (its total size, 0 for none); one received chunk.
  int writeChunk(uint8_t* buffer, int space);
  void handleChunk(const uint8_t* chunk);

  static constexpr int kMaxProducers = 16;

 private:
  struct Producer {
    NetUpdateProducer callback;
    void* context;
  };

  Session* session_;
  Producer producers_[kMaxProducers] = {};
  int producerCount_ = 0;
  int nextProducer_ = 0;
  uint32_t seenAttempt_ = 0xFFFFFFFFu;
  ByteRing ring_;
  StatCounters<6> stats_;
};

}  // namespace GenNet
