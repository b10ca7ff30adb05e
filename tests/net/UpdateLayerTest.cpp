/*
 * Checks how an update layer gathers data from producers, small callbacks that write into the
 * packet being built, and how the other side hands it out. A producer returns the number of bytes
 * written, or 0 when it has nothing to send. One packet asks its producers in turn, once each, and
 * the receiving layer queues what arrives until receive takes it. Some tests therefore drain the
 * server's queue first, so that the later results are their own.
 */
#include "net/layers/UpdateLayer.h"
#include "net/session/Session.h"
#include "tests/net/NetTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace nettest;

int writesNothing(uint8_t*, int, NetSession*, void*) { return 0; }
int writesName(uint8_t* buffer, int space, NetSession*, void* context) {
  const char* name = static_cast<const char*>(context);
  int length = int(std::strlen(name));
  // A name that does not fit is held back whole, not cut.
  if (length > space) return 0;
  std::memcpy(buffer, name, size_t(length));
  return length;
}
int writesTooMuch(uint8_t* buffer, int space, NetSession*, void* context) {
  *static_cast<int*>(context) = space;  // the room it was offered
  std::memset(buffer, 'z', size_t(space));
  // Claims more than the space offered, to see that the layer does not pass such a length on.
  return 300;
}

class UpdateLayerTest : public ConnectedHostsTest {
 protected:
  UpdateLayerTest() : ConnectedHostsTest(9) {}
  std::vector<std::string> received() {
    std::vector<std::string> out;
    const uint8_t* data;
    int length;
    while (pair_.server->getUpdateLayer()->receive(&data, &length) == 0) {
      out.emplace_back(reinterpret_cast<const char*>(data), size_t(length));
    }
    return out;
  }
};

TEST_F(UpdateLayerTest, EachProducerIsAskedOncePerPacketInOrder) {
  NetUpdateLayer* updates = pair_.client->getUpdateLayer();
  char a[] = "alpha", b[] = "beta";
  ASSERT_EQ(updates->addProducer(writesNothing, nullptr, false), 0);
  ASSERT_EQ(updates->addProducer(writesName, b, false), 0);
  ASSERT_EQ(updates->addProducer(writesName, a, true), 0);  // goes first
  received();
  // The clock is moved by hand to make one packet due. The second poll runs the server alone, so
  // it can take that packet without the client building another.
  clock_.advance(100);
  pollAll({client_, server_}, clock_, 1, 0);
  pollAll({server_}, clock_, 1, 0);
  std::vector<std::string> got = received();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], "alpha");
  EXPECT_EQ(got[1], "beta");
}

TEST_F(UpdateLayerTest, AProducerIsNeverOfferedMoreThan255Bytes) {
  NetTransportParams big;
  big.packetSize = 512;
  server_->setParameters(big);
  client_->setParameters(big);
  pollAll({client_, server_}, clock_, 50);
  int offered = 0;
  pair_.client->getUpdateLayer()->addProducer(writesTooMuch, &offered, false);
  received();
  pollAll({client_, server_}, clock_, 20);
  // A 512-byte packet has more room than this, but a chunk's length is a single byte.
  EXPECT_EQ(offered, 255);
  for (const std::string& update : received()) EXPECT_LE(update.size(), 255u);
}

TEST_F(UpdateLayerTest, TheSeventeenthProducerIsRefused) {
  NetUpdateLayer* updates = pair_.client->getUpdateLayer();
  for (int i = 0; i < 16; ++i) ASSERT_EQ(updates->addProducer(writesNothing, nullptr, false), 0);
  EXPECT_EQ(updates->addProducer(writesNothing, nullptr, false), 12);
  // Removal goes by function and frees a place, so one more producer fits.
  updates->removeProducer(writesNothing);
  EXPECT_EQ(updates->addProducer(writesNothing, nullptr, false), 0);
}

TEST_F(UpdateLayerTest, RemovingTheProducerDueNextStartsThePacketAgain) {
  NetUpdateLayer* updates = pair_.client->getUpdateLayer();
  char a[] = "alpha", b[] = "beta";
  updates->addProducer(writesName, a, false);
  updates->addProducer(writesName, b, false);
  auto* layer = static_cast<GenNet::UpdateLayer*>(updates);
  // The session's build counter stays put: one packet being built.
  uint8_t chunk[300];
  ASSERT_GT(layer->writeChunk(chunk, 200), 0);  // alpha; beta is due next
  EXPECT_EQ(std::string(reinterpret_cast<char*>(chunk + 2), chunk[0]), "alpha");
  // Both producers share one function, and the first match is removed. Beta moves from second
  // place to first, and it must still be asked in this packet, though just once.
  updates->removeProducer(writesName);  // alpha goes; one producer is left
  ASSERT_GT(layer->writeChunk(chunk, 200), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(chunk + 2), chunk[0]), "beta");
  EXPECT_EQ(layer->writeChunk(chunk, 200), 0);  // each asked once a packet
}

TEST_F(UpdateLayerTest, SkipToNewestLeavesOnlyTheLastPayload) {
  char name[] = "state";
  pair_.client->getUpdateLayer()->addProducer(writesName, name, false);
  received();
  pollAll({client_, server_}, clock_, 40);  // several packets, one update each
  NetUpdateLayer* incoming = pair_.server->getUpdateLayer();
  EXPECT_EQ(incoming->setReceiveBufferSize(4096), 13);  // busy while anything waits
  incoming->skipToNewest();
  std::vector<std::string> got = received();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], "state");
  const uint8_t* data;
  int length;
  // Status 7 says the queue is empty; with nothing waiting, the buffer can be resized.
  EXPECT_EQ(incoming->receive(&data, &length), 7);
  EXPECT_EQ(incoming->setReceiveBufferSize(4096), 0);
}

}  // namespace
