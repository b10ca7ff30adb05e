#pragma once
// Shared pieces of the network tests: a clock the test moves, transports on
// the in-memory network, and a connected pair of sessions.

#include "net/NetInterfaces.h"
#include "net/transport/TransportBase.h"
#include "tests/net/MemoryNetwork.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace nettest {

inline constexpr uint8_t kTestGameId[16] = {'u', 'l', 'm', 'a', 'r', 'a', '-', 't',
                                            'e', 's', 't', '-', 'g', 'a', 'm', 'e'};
inline constexpr uint32_t kHostA = 0x7F000001;  // 127.0.0.1
inline constexpr uint32_t kHostB = 0x7F000002;

// Replaces the program's tick for the life of the object.
class FakeClock {
 public:
  explicit FakeClock(uint32_t start = 1000000);
  ~FakeClock();
  void advance(uint32_t ms);
  uint32_t now() const;
  void set(uint32_t value);
};

// Points the settings at a file of the test's own with broadcasting off.
class BroadcastOff {
 public:
  BroadcastOff();
  ~BroadcastOff();

 private:
  testsupport::TempFolder folder_;
};

// A transport made through the authority, on the host the network has now.
GenNet::TransportBase* openTransport(MemoryNetwork& network, uint32_t host, const char* name,
                                     uint16_t port = 0);

// Polls every transport once per step, the clock moving `stepMs` between.
void pollAll(const std::vector<NetTransport*>& transports, FakeClock& clock, int steps,
             uint32_t stepMs = 10);

NetGameInfo testGameInfo(const char* text = "test game");

struct SessionPair {
  NetSession* client = nullptr;
  NetSession* server = nullptr;
};

// Connects a browser on `client` to an advertiser on `server` (the game's
// address given, no broadcast; the server on host B); both sessions get a
// message and an update layer.
SessionPair connectSessions(GenNet::TransportBase* client, GenNet::TransportBase* server,
                            FakeClock& clock);

std::vector<uint8_t> stamped(std::vector<uint8_t> packet);  // with its checksum

// Two hosts on the in-memory network, client A and server B, with a session
// between them (message and update layers made), broadcasting off.
class ConnectedHostsTest : public ::testing::Test {
 protected:
  explicit ConnectedHostsTest(uint32_t seed) : network_(seed) {}
  void SetUp() override;
  void TearDown() override;

  BroadcastOff broadcastOff_;
  FakeClock clock_;
  MemoryNetwork network_;
  GenNet::TransportBase* client_ = nullptr;
  GenNet::TransportBase* server_ = nullptr;
  SessionPair pair_;
};

}  // namespace nettest
