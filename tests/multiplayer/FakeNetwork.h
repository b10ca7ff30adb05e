#pragma once
// A transport authority, transport, browser, session and message layer that
// record what the shell asks of them and answer as each test sets.

#include "net/NetInterfaces.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace mptest {

class FakeMessageLayer : public NetMessageLayer {
 public:
  NetMessageSlot* allocMessage() override {
    slots.emplace_back(new NetMessageSlot{});
    return slots.back();
  }
  int send(NetMessageSlot* slot, uint32_t*) override {
    sent.emplace_back(slot->payload, slot->payload + slot->length);
    return NetStatus::kOk;
  }
  void cancelMessage(NetMessageSlot*) override {}
  void discardUnsent() override {}
  int receive(const uint8_t** data, int* length) override {
    if (incoming.empty()) return NetStatus::kNoMessage;
    current = incoming.front();
    incoming.erase(incoming.begin());
    *data = current.data();
    *length = int(current.size());
    return NetStatus::kOk;
  }
  void setKeepAliveInterval(uint32_t ms) override { keepAlive = ms; }
  int setSendBufferSize(int bytes) override {
    sendBuffer = bytes;
    return 0;
  }
  int setReceiveBufferSize(int) override { return 0; }
  int setResendInterval(uint32_t) override { return 0; }
  uint32_t getResendInterval() override { return 0; }
  int getStats(uint32_t*) override { return 0; }
  int resetStats() override { return 0; }
  uint32_t getHighestAcknowledged() override { return 0; }
  bool hasPendingOutput() override { return pendingPolls-- > 0 || alwaysPending; }
  uint32_t msSinceLastAcknowledge() override { return 0; }
  void getRoundTripStats(float*, float*) override {}
  ~FakeMessageLayer() {
    for (NetMessageSlot* slot : slots) delete slot;
  }

  std::vector<NetMessageSlot*> slots;
  std::vector<std::vector<uint8_t>> sent;
  std::vector<std::vector<uint8_t>> incoming;
  std::vector<uint8_t> current;
  uint32_t keepAlive = 0;
  int sendBuffer = 0;
  int pendingPolls = 0;
  bool alwaysPending = false;
};

class FakeSession : public NetSession {
 public:
  void close() override { ++closes; }
  void getAddressText(char* text, int size) override { std::snprintf(text, size_t(size), "fake"); }
  int createMessageLayer() override {
    hasLayer = true;
    return 0;
  }
  int createUpdateLayer() override {
    ++updateLayers;
    return 0;
  }
  void destroyMessageLayer() override {}
  void destroyUpdateLayer() override {}
  NetMessageLayer* getMessageLayer() override { return hasLayer ? &layer : nullptr; }
  NetUpdateLayer* getUpdateLayer() override { return nullptr; }
  int setFraction(double) override { return 0; }
  double getFraction() override { return 1.0; }
  int getStats(uint32_t*) override { return 0; }
  int resetStats() override { return 0; }

  FakeMessageLayer layer;
  bool hasLayer = false;
  int updateLayers = 0;
  int closes = 0;
};

class FakeBrowser : public NetBrowser {
 public:
  void release() override { ++releases; }
  int startBrowse(NetBrowseRequest* r) override {
    request = r;
    ++starts;
    return 0;
  }
  int stopBrowse() override {
    ++stops;
    return 0;
  }
  int connect(const NetGameEntry* entry, const void* data, int length) override {
    connected = entry;
    connectData.assign(static_cast<const uint8_t*>(data),
                       static_cast<const uint8_t*>(data) + length);
    return connectStatus;
  }
  int pollConnect(NetSession** out) override {
    if (!session) return NetStatus::kNotYet;
    *out = session;
    return NetStatus::kOk;
  }
  void cancelConnect() override {}

  NetBrowseRequest* request = nullptr;
  const NetGameEntry* connected = nullptr;
  std::vector<uint8_t> connectData;
  int connectStatus = 0;
  NetSession* session = nullptr;
  int releases = 0, starts = 0, stops = 0;
};

class FakeTransport : public NetTransport {
 public:
  void release() override { ++releases; }
  const char* getName() override { return "UDP"; }
  int poll() override {
    ++polls;
    if (onPoll) onPoll();
    return 0;
  }
  int getStats(uint32_t*) override { return 0; }
  int resetStats() override { return 0; }
  int createBrowser(NetBrowser** out) override {
    if (browserFails) return NetStatus::kFailed;
    *out = &browser;
    return 0;
  }
  int createAdvertiser(NetAdvertiser**) override { return NetStatus::kFailed; }
  int setParameters(NetTransportParams p) override {
    params.push_back(p);
    return 0;
  }
  void getParameters(NetTransportParams* out) override { *out = NetTransportParams{}; }
  void getLocalAddressText(char* text, int size) override {
    std::snprintf(text, size_t(size), "UDP:127.0.0.1:1");
  }

  FakeBrowser browser;
  void (*onPoll)() = nullptr;
  bool browserFails = false;
  std::vector<NetTransportParams> params;
  int releases = 0, polls = 0;
};

class FakeAuthority : public NetTransportAuthority {
 public:
  int enumTransports(const char** names, int max) override {
    if (max > 0) names[0] = "UDP";
    if (max > 1) names[1] = "IPX";
    return 2;
  }
  bool canLoad() override { return loadable; }
  int createTransport(NetTransport** out, const char* name, uint16_t port) override {
    ports.push_back(port);
    names.push_back(name);
    if (failures > 0) {
      --failures;
      return NetStatus::kNoFreePort;
    }
    *out = &transport;
    return 0;
  }
  uint32_t getVersion() override { return 1; }

  FakeTransport transport;
  bool loadable = true;
  int failures = 0;
  std::vector<uint16_t> ports;
  std::vector<std::string> names;
};

}  // namespace mptest
