/*
 * Tests how address texts become network addresses. A text goes to resolve with a callback that
 * records the result in an Outcome: a numeric address or a malformed text is answered before
 * resolve returns, while a UDP host name waits until poll starts a look-up and a later poll
 * reports it. Two of the host-name tests replace the shared look-up starter and clear it again
 * when they end, because it refers to their own objects. Another asks the real system for
 * localhost.
 */
#include "net/resolve/HostLookup.h"
#include "net/resolve/IPXResolver.h"
#include "net/resolve/UDPResolver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using GenNet::NetAddress;

struct Outcome {
  int calls = 0;
  bool resolved = false;
  NetAddress address;
};

// Copies the address into the Outcome, so the test can read it after the callback has ended. A
// null address means the text did not resolve and leaves the stored one untouched.
void record(void* outcome, void*, const NetAddress* address) {
  auto* o = static_cast<Outcome*>(outcome);
  ++o->calls;
  o->resolved = address != nullptr;
  if (address) o->address = *address;
}

TEST(UDPResolver, TextsResolveAtOnceOrFail) {
  struct Case {
    const char* text;
    bool resolves;
    uint32_t ip;
    uint16_t port;
  } cases[] = {
      {" udp:10.0.0.1:47800", true, 0x0A000001, 47800},
      {"UDP:127.0.0.1:50000", true, 0x7F000001, 50000},
      {"UDP:10.0.0.1", false, 0, 0},
      {"UDP:10.0.0.1:0", false, 0, 0},
      {"UDP:10.0.0.1:70000", false, 0, 0},
      {"IPX:10.0.0.1:47800", false, 0, 0},
      {"UDP::47800", false, 0, 0},
      {"", false, 0, 0},
  };
  GenNet::UDPResolver resolver;
  ASSERT_TRUE(resolver.initialise());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Outcome outcome;
    resolver.resolve(c.text, record, &outcome, nullptr);
    EXPECT_EQ(outcome.calls, 1);  // before resolve returns
    EXPECT_EQ(outcome.resolved, c.resolves);
    if (c.resolves) {
      EXPECT_EQ(outcome.address.bytes[0], 2);
      plat::Ipv4Endpoint endpoint = GenNet::inetEndpoint(outcome.address.bytes);
      EXPECT_EQ(endpoint.address, c.ip);
      EXPECT_EQ(endpoint.port, c.port);
    }
  }
  EXPECT_FALSE(resolver.poll());
}

TEST(UDPResolver, HostNamesUpTo64CharactersAreLookedUpWhole) {
  std::vector<std::string> asked;
  GenNet::setHostLookupStarter([&](const std::string& name) -> std::unique_ptr<GenNet::HostLookup> {
    asked.push_back(name);
    return nullptr;
  });
  GenNet::UDPResolver resolver;
  // 64 characters is the longest name accepted; the same name with an x added has 65 and fails
  // inside resolve.
  std::string longest(64, 'h');
  Outcome outcome, tooLong;
  resolver.resolve(("UDP:" + longest + ":1").c_str(), record, &outcome, nullptr);
  resolver.resolve(("UDP:" + longest + "x:1").c_str(), record, &tooLong, nullptr);
  EXPECT_EQ(tooLong.calls, 1);
  EXPECT_FALSE(tooLong.resolved);
  resolver.poll();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], longest);
  EXPECT_EQ(outcome.calls, 0);  // a look-up that cannot start is dropped
  GenNet::setHostLookupStarter({});
}

// A backend whose look-ups finish when the test says so.
class FakeLookups {
 public:
  struct Lookup final : GenNet::HostLookup {
    FakeLookups* owner;
    std::string name;
    // An entry holding nullopt also counts as finished, which is how a test makes a look-up fail.
    bool isDone() override { return owner->answers.count(name) > 0; }
    std::optional<uint32_t> address() override { return owner->answers[name]; }
  };
  FakeLookups() {
    GenNet::setHostLookupStarter([this](const std::string& name) {
      started.push_back(name);
      auto lookup = std::make_unique<Lookup>();
      lookup->owner = this;
      lookup->name = name;
      return std::unique_ptr<GenNet::HostLookup>(std::move(lookup));
    });
  }
  ~FakeLookups() { GenNet::setHostLookupStarter({}); }
  std::vector<std::string> started;
  std::map<std::string, std::optional<uint32_t>> answers;
};

TEST(UDPResolver, FourLookupsRunAtOnceAndCallbacksComeOnlyFromPoll) {
  // Declared before the resolver, so it is destroyed after it: look-ups still held there point
  // back to this object.
  FakeLookups lookups;
  GenNet::UDPResolver resolver;
  Outcome outcomes[5];
  const char* names[5] = {"one", "two", "three", "four", "five"};
  for (int i = 0; i < 5; ++i) {
    resolver.resolve((std::string("UDP:") + names[i] + ":4000").c_str(), record, &outcomes[i],
                     nullptr);
  }
  EXPECT_TRUE(resolver.poll());
  ASSERT_EQ(lookups.started.size(), 4u);
  EXPECT_EQ(lookups.started[0], "five");  // the newest request first
  EXPECT_TRUE(resolver.poll());
  EXPECT_EQ(lookups.started.size(), 4u);  // no slot free yet
  lookups.answers["five"] = 0x7F000009;
  lookups.answers["four"] = std::nullopt;  // did not resolve
  for (const Outcome& o : outcomes) EXPECT_EQ(o.calls, 0);
  EXPECT_TRUE(resolver.poll());
  EXPECT_EQ(outcomes[4].calls, 1);
  EXPECT_TRUE(outcomes[4].resolved);
  EXPECT_EQ(GenNet::inetEndpoint(outcomes[4].address.bytes).port, 4000);
  EXPECT_EQ(outcomes[3].calls, 1);
  EXPECT_FALSE(outcomes[3].resolved);
  // Two look-ups have ended, so there is room for the fifth name.
  resolver.poll();
  ASSERT_EQ(lookups.started.size(), 5u);
  EXPECT_EQ(lookups.started[4], "one");
  for (const char* name : {"one", "two", "three"}) lookups.answers[name] = 0x7F000001;
  resolver.poll();
  EXPECT_FALSE(resolver.poll());
  for (const Outcome& o : outcomes) EXPECT_EQ(o.calls, 1);
}

TEST(UDPResolver, TheSystemLooksUpLocalhost) {
  GenNet::UDPResolver resolver;
  Outcome outcome;
  resolver.resolve("UDP:localhost:47800", record, &outcome, nullptr);
  // Waits up to 500 x 10 ms, five seconds, and stops early once poll reports that nothing is
  // pending.
  for (int i = 0; i < 500 && resolver.poll(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(outcome.calls, 1);
  EXPECT_TRUE(outcome.resolved);
  EXPECT_EQ(GenNet::inetEndpoint(outcome.address.bytes).address >> 24, 127u);
}

TEST(IPXResolver, TextsAreParsedAtOnce) {
  // The network needs eight hex digits. The node may have twelve or ten: ten give five bytes, and
  // a zero byte goes in front, so 00C0A8FF01 becomes 00 00 C0 A8 FF 01. Eight digits are refused.
  struct Case {
    const char* text;
    bool resolves;
    uint8_t node[6];
  } cases[] = {
      {"IPX:00000001 - 0000C0A8FF01:16448", true, {0x00, 0x00, 0xC0, 0xA8, 0xFF, 0x01}},
      {" ipx:00000001 - 0000c0a8ff01:16448", true, {0x00, 0x00, 0xC0, 0xA8, 0xFF, 0x01}},
      {"IPX:00000001 - 00C0A8FF01:16448", true, {0x00, 0x00, 0xC0, 0xA8, 0xFF, 0x01}},
      {"IPX:0000001 - 0000C0A8FF01:16448", false, {}},
      {"IPX:00000001 - 00C0A8FF:16448", false, {}},
      {"IPX:00000001 - 0000C0A8FF01:0", false, {}},
      {"IPX:00000001 - 0000C0A8FF01", false, {}},
      {"UDP:00000001 - 0000C0A8FF01:16448", false, {}},
  };
  GenNet::IPXResolver resolver;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Outcome outcome;
    resolver.resolve(c.text, record, &outcome, nullptr);
    ASSERT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.resolved, c.resolves);
    if (!c.resolves) continue;
    EXPECT_EQ(outcome.address.bytes[0], 6);
    EXPECT_EQ(outcome.address.bytes[5], 1);  // network 00000001
    EXPECT_EQ(std::memcmp(outcome.address.bytes + 6, c.node, 6), 0);
    EXPECT_EQ(GenNet::ipxSocket(outcome.address.bytes), 16448);
  }
  EXPECT_FALSE(resolver.poll());
}

}  // namespace
