#include "net/resolve/SocketRefCount.h"
#include "net/transport/TransportAuthority.h"
#include "net/transport/UDPTransport.h"
#include "tests/net/NetTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace nettest;

TEST(TransportAuthority, ListsUdpThenIpxUpToTheRoomGiven) {
  NetTransportAuthority* authority = getNetTransportAuthority();
  const char* names[2] = {nullptr, nullptr};
  EXPECT_EQ(authority->enumTransports(names, 0), 0);
  EXPECT_EQ(names[0], nullptr);
  EXPECT_EQ(authority->enumTransports(names, 1), 1);
  EXPECT_STREQ(names[0], "UDP");
  EXPECT_EQ(names[1], nullptr);
  EXPECT_EQ(authority->enumTransports(names, 2), 2);
  EXPECT_STREQ(names[1], "IPX");
  EXPECT_EQ(authority->getVersion(), 256u);
}

TEST(TransportAuthority, CreatesTransportsByTheFirstThreeLettersOfTheName) {
  MemoryNetwork network;
  struct Case {
    const char* name;
    int status;
    const char* made;
  } cases[] = {
      {"UDP", 0, "UDP"},  {"udp", 0, "UDP"},   {"UdpOverInternet", 0, "UDP"},
      {"ipx", 0, "IPX"},  {"TCP", 3, nullptr}, {"", 3, nullptr},
      {"UD", 3, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NetTransport* sentinel = reinterpret_cast<NetTransport*>(uintptr_t(0x1234));
    NetTransport* transport = sentinel;
    EXPECT_EQ(getNetTransportAuthority()->createTransport(&transport, c.name, 0), c.status);
    if (c.made) {
      ASSERT_NE(transport, nullptr);
      EXPECT_STREQ(transport->getName(), c.made);
      transport->release();
    } else {
      EXPECT_EQ(transport, sentinel);
    }
  }
  NetTransport* none = nullptr;
  EXPECT_EQ(getNetTransportAuthority()->createTransport(&none, nullptr, 0), 3);
  EXPECT_EQ(getNetTransportAuthority()->createTransport(nullptr, "UDP", 0), 10);
}

TEST(TransportAuthority, AFullPortRangeGivesNoFreePortAndNoTransport) {
  MemoryNetwork network;
  for (uint32_t port = GenNet::UDPTransport::kFirstPort; port <= GenNet::UDPTransport::kLastPort;
       ++port) {
    network.occupy(kHostA, uint16_t(port));
  }
  network.setHost(kHostA);
  NetTransport* transport = reinterpret_cast<NetTransport*>(uintptr_t(0x1234));
  EXPECT_EQ(getNetTransportAuthority()->createTransport(&transport, "UDP", 0), 4);
  EXPECT_EQ(transport, nullptr);
  EXPECT_EQ(GenNet::socketRefCount(), 0);  // nothing half-open stays behind
}

TEST(TransportAuthority, PortsAreTakenInOrderAndAnExplicitPortOnlyItself) {
  MemoryNetwork network;
  GenNet::TransportBase* first = openTransport(network, kHostA, "UDP");
  GenNet::TransportBase* second = openTransport(network, kHostA, "UDP");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->localPort(), 47800);
  EXPECT_EQ(second->localPort(), 47801);
  GenNet::TransportBase* chosen = openTransport(network, kHostA, "UDP", 50000);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->localPort(), 50000);
  NetTransport* again = nullptr;
  EXPECT_EQ(getNetTransportAuthority()->createTransport(&again, "UDP", 50000), 4);
  chosen->release();
  second->release();
  first->release();
}

TEST(SocketRefCount, SocketsStayStartedUntilTheLastTransportGoes) {
  MemoryNetwork network;
  EXPECT_TRUE(getNetTransportAuthority()->canLoad());
  GenNet::TransportBase* a = openTransport(network, kHostA, "UDP");
  GenNet::TransportBase* b = openTransport(network, kHostA, "IPX");
  EXPECT_EQ(GenNet::socketRefCount(), 2);
  a->release();
  EXPECT_EQ(GenNet::socketRefCount(), 1);
  b->release();
  EXPECT_EQ(GenNet::socketRefCount(), 0);
}

TEST(SocketRefCount, UnavailableSocketsFailTheOpen) {
  MemoryNetwork network;
  GenNet::setSocketsUnavailable(true);
  NetTransport* transport = nullptr;
  EXPECT_FALSE(getNetTransportAuthority()->canLoad());
  EXPECT_EQ(getNetTransportAuthority()->createTransport(&transport, "UDP", 0), 2);
  EXPECT_EQ(transport, nullptr);
  GenNet::setSocketsUnavailable(false);
  EXPECT_TRUE(GenNet::WSAcanLoad());
}

}  // namespace
