#include "platform/Clock.h"
#include "platform/Socket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kLoopBack = 0x7F000001;

TEST(UdpSocket, DatagramsGoBothWaysOnTheLoopBackWithoutBlocking) {
  plat::UdpSocket a, b;
  ASSERT_TRUE(a.open(65536) && b.open(65536));
  ASSERT_EQ(a.bind(0), plat::SocketResult::Ok);
  ASSERT_EQ(b.bind(0), plat::SocketResult::Ok);
  uint8_t buffer[64];
  plat::Ipv4Endpoint from;
  EXPECT_EQ(a.receiveFrom(buffer, sizeof buffer, &from), 0u);  // nothing waits: no block
  ASSERT_EQ(b.sendTo({kLoopBack, a.localPort()}, "ping", 4), plat::SocketResult::Ok);
  size_t got = 0;
  for (int i = 0; i < 200 && got == 0; ++i) {
    got = a.receiveFrom(buffer, sizeof buffer, &from);
    if (got == 0) plat::sleepMs(5);
  }
  ASSERT_EQ(got, 4u);
  EXPECT_EQ(std::memcmp(buffer, "ping", 4), 0);
  EXPECT_EQ(from.address, kLoopBack);
  EXPECT_EQ(from.port, b.localPort());
}

TEST(UdpSocket, AnOversizedDatagramReportsItsFullLengthAndATakenPortIsInUse) {
  plat::UdpSocket a, b, again;
  ASSERT_TRUE(a.open(65536) && b.open(65536) && again.open(65536));
  ASSERT_EQ(a.bind(0), plat::SocketResult::Ok);
  EXPECT_EQ(again.bind(a.localPort()), plat::SocketResult::AddressInUse);
  std::vector<uint8_t> big(700, 0x42);
  ASSERT_EQ(b.sendTo({kLoopBack, a.localPort()}, big.data(), big.size()), plat::SocketResult::Ok);
  uint8_t small[512];
  plat::Ipv4Endpoint from;
  size_t got = 0;
  for (int i = 0; i < 200 && got == 0; ++i) {
    got = a.receiveFrom(small, sizeof small, &from);
    if (got == 0) plat::sleepMs(5);
  }
  EXPECT_EQ(got, 700u);  // only 512 were kept
  EXPECT_EQ(small[511], 0x42);
}

TEST(TcpStream, ConnectsSendsAndReceivesWithTimeOuts) {
  plat::TcpListener listener;
  ASSERT_TRUE(listener.listen(0));
  plat::TcpStream client, server;
  ASSERT_TRUE(client.connect({kLoopBack, listener.port()}, 2000));
  ASSERT_TRUE(listener.accept(&server, 2000));
  EXPECT_TRUE(client.sendAll("query", 5, 2000));
  char buffer[16] = {};
  EXPECT_EQ(server.receive(buffer, sizeof buffer, 2000), 5);
  EXPECT_STREQ(buffer, "query");
  uint32_t start = plat::tickMs();
  EXPECT_EQ(client.receive(buffer, sizeof buffer, 100), -1);  // nothing came
  EXPECT_GE(plat::tickDiff(plat::tickMs(), start), 90);
  server.close();
  EXPECT_EQ(client.receive(buffer, sizeof buffer, 2000), 0);  // the peer closed
}

TEST(TcpStream, AConnectionToAClosedPortFails) {
  plat::TcpListener listener;
  ASSERT_TRUE(listener.listen(0));
  uint16_t port = listener.port();
  listener.close();
  plat::TcpStream client;
  EXPECT_FALSE(client.connect({kLoopBack, port}, 2000));
  EXPECT_FALSE(client.isOpen());
  EXPECT_FALSE(client.sendAll("x", 1, 100));
}

TEST(HostAddresses, TextsNamesAndInterfaces) {
  EXPECT_EQ(plat::parseIpv4("192.168.0.5"), 0xC0A80005u);
  EXPECT_FALSE(plat::parseIpv4("192.168.0"));
  EXPECT_FALSE(plat::parseIpv4("localhost"));
  EXPECT_FALSE(plat::parseIpv4(""));
  std::optional<uint32_t> local = plat::lookupHostIpv4("localhost");
  ASSERT_TRUE(local);
  EXPECT_EQ(*local >> 24, 127u);
  EXPECT_FALSE(plat::hostName().empty());
  EXPECT_TRUE(plat::firstInterfaceIpv4());
}

}  // namespace
