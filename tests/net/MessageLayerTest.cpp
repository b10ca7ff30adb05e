#include "net/layers/MessageLayer.h"
#include "net/session/Session.h"
#include "tests/net/NetTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace nettest;

// Two hosts on the in-memory network with a session between them.
class MessageLayerTest : public ConnectedHostsTest {
 protected:
  MessageLayerTest() : ConnectedHostsTest(7) {}
  NetMessageLayer* clientLayer() { return pair_.client->getMessageLayer(); }
  NetMessageLayer* serverLayer() { return pair_.server->getMessageLayer(); }

  // Queues messages "<prefix><n>" from `next` on while the layer takes them.
  static void queueMessages(NetMessageLayer* layer, const std::string& prefix, int* next,
                            int last) {
    while (*next <= last) {
      NetMessageSlot* slot = layer->allocMessage();
      if (!slot) return;
      std::string text = prefix + std::to_string(*next);
      slot->length = uint8_t(text.size());
      std::memcpy(slot->payload, text.data(), text.size());
      uint32_t sequence = 0;
      ASSERT_EQ(layer->send(slot, &sequence), NetStatus::kOk);
      ++*next;
    }
  }
  // Takes every waiting message and checks it is the next one expected.
  static void drain(NetMessageLayer* layer, const std::string& prefix, int* expected) {
    const uint8_t* data = nullptr;
    int length = 0;
    while (layer->receive(&data, &length) == NetStatus::kOk) {
      ASSERT_EQ(std::string(reinterpret_cast<const char*>(data), size_t(length)),
                prefix + std::to_string(*expected));
      ++*expected;
    }
  }
  // Sends `count` messages each way and polls until all have arrived.
  void exchange(int count, int maxSteps = 200000) {
    int sentUp = 1, sentDown = 1, gotUp = 1, gotDown = 1;
    for (int step = 0; step < maxSteps && (gotUp <= count || gotDown <= count); ++step) {
      queueMessages(clientLayer(), "up", &sentUp, count);
      queueMessages(serverLayer(), "down", &sentDown, count);
      pollAll({client_, server_}, clock_, 1);
      drain(serverLayer(), "up", &gotUp);
      drain(clientLayer(), "down", &gotDown);
      if (HasFatalFailure()) return;
    }
    EXPECT_EQ(gotUp, count + 1);
    EXPECT_EQ(gotDown, count + 1);
  }
};

TEST_F(MessageLayerTest, MessagesArriveOnceAndInOrderOverAFaultyNetwork) {
  struct Case {
    const char* name;
    Faults faults;
  } cases[] = {
      {"clean", {}},
      {"lossy", {0.2, 0.0, 0.0}},
      {"duplicating", {0.0, 0.3, 0.0}},
      {"reordering", {0.0, 0.0, 0.4}},
      {"everything", {0.1, 0.1, 0.3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    network_.setFaults(c.faults);
    exchange(300);
    if (HasFailure()) return;
    // Drain what is still in flight so that the next case starts afresh.
    network_.setFaults({});
    for (int i = 0;
         i < 3000 && (clientLayer()->hasPendingOutput() || serverLayer()->hasPendingOutput());
         ++i) {
      pollAll({client_, server_}, clock_, 1);
    }
    EXPECT_FALSE(clientLayer()->hasPendingOutput());
    const uint8_t* data;
    int length;
    EXPECT_EQ(serverLayer()->receive(&data, &length), NetStatus::kNoMessage);
    // The next case numbers its messages from 1 again.
    exchange(0);
  }
}

TEST_F(MessageLayerTest, FiveThousandMessagesCrossTheSequenceWrapInOrder) {
  network_.setFaults({0.05, 0.02, 0.05});
  exchange(5000);
  for (int i = 0; i < 5000 && clientLayer()->hasPendingOutput(); ++i) {
    pollAll({client_, server_}, clock_, 1);
  }
  EXPECT_EQ(clientLayer()->getHighestAcknowledged(), 5000u);
  uint32_t stats[12];
  clientLayer()->getStats(stats);
  EXPECT_EQ(stats[1], 5000u);
  EXPECT_GT(stats[3], 0u);  // the losses were made good by resending
}

// A session packet to the client as if the server had sent it.
std::vector<uint8_t> toClient(GenNet::Session* client, std::vector<uint8_t> chunks) {
  std::vector<uint8_t> packet = {0, 0, uint8_t(client->localIndex())};
  packet.insert(packet.end(), chunks.begin(), chunks.end());
  return stamped(packet);
}

TEST_F(MessageLayerTest, HostileAcknowledgementsNeitherDropMessagesNorWedgeTheWindow) {
  auto* client = static_cast<GenNet::Session*>(pair_.client);
  plat::Ipv4Endpoint serverEnd{kHostB, server_->localPort()};
  plat::Ipv4Endpoint clientEnd{kHostA, client_->localPort()};
  // Acknowledgements (sub-kind 0) and gap reports (1) of numbers never sent.
  struct Case {
    const char* name;
    uint8_t subKind;
    uint16_t number;
  } cases[] = {{"ack ahead", 0, 600},
               {"ack far ahead", 0, 2047},
               {"gap ahead", 1, 900},
               {"ack behind", 0, 4000}};
  int sent = 1, got = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int last = sent + 9;
    queueMessages(clientLayer(), "up", &sent, last);
    uint8_t flags = uint8_t(c.subKind << 4 | (c.number >> 8));
    network_.inject(serverEnd, clientEnd, toClient(client, {1, flags, uint8_t(c.number)}));
    for (int i = 0; i < 3000 && got < sent; ++i) {
      pollAll({client_, server_}, clock_, 1);
      drain(serverLayer(), "up", &got);
    }
    EXPECT_EQ(got, sent);
    EXPECT_LT(clientLayer()->getHighestAcknowledged(), uint32_t(sent));
    NetMessageSlot* slot = clientLayer()->allocMessage();
    EXPECT_NE(slot, nullptr);
    clientLayer()->cancelMessage(slot);
  }
}

// Message-layer chunks of one sub-kind (0 ack, 1 gap report, 2 data, 3 probe)
// in the packets `host` sent.
int chunksOf(const MemoryNetwork& network, uint32_t host, int subKind) {
  int count = 0;
  for (const auto& sent : network.sent()) {
    if (sent.from.address != host || sent.bytes.size() < 3 || sent.bytes[2] == 255) continue;
    for (size_t at = 3; at + 2 <= sent.bytes.size(); at += 2 + sent.bytes[at]) {
      uint8_t flags = sent.bytes[at + 1];
      count += (flags >> 6) == 0 && ((flags >> 4) & 3) == subKind;
    }
  }
  return count;
}

TEST_F(MessageLayerTest, AGapIsReportedOnceUntilTheMessagesComeInOrder) {
  pollAll({client_, server_}, clock_, 50);  // settle the rates
  int dropped = 0;
  network_.setDropFilter([&](const std::vector<uint8_t>& bytes) {
    // The first two client packets that begin with a data chunk (sub-kind 2):
    // the messages and their resend after the gap report.
    bool data =
        bytes.size() > 5 && bytes[2] != 255 && (bytes[4] >> 6) == 0 && ((bytes[4] >> 4) & 3) == 2;
    return data && ++dropped <= 2;
  });
  network_.clearSent();
  int sent = 1, got = 1;
  queueMessages(clientLayer(), "up", &sent, 5);
  uint32_t start = clock_.now();
  uint32_t resent = 0;  // when the resend after the report went out
  for (int i = 0; i < 400 && got < 6; ++i) {
    pollAll({client_, server_}, clock_, 1);
    if (dropped == 2 && resent == 0) resent = clock_.now();
    drain(serverLayer(), "up", &got);
  }
  EXPECT_EQ(got, 6);
  EXPECT_LT(resent - start, 500u);              // the report made the sender resend at once
  EXPECT_GE(chunksOf(network_, kHostA, 3), 5);  // probes kept showing the gap
  EXPECT_EQ(chunksOf(network_, kHostB, 1), 1);  // but it was reported once
  EXPECT_GE(clock_.now() - start, 2000u);       // the timer resent the second loss
}

TEST_F(MessageLayerTest, SendTakesPayloadsOfOneTo236Bytes) {
  struct Case {
    int length;
    int status;
  } cases[] = {{0, 17}, {1, 0}, {236, 0}, {237, 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    NetMessageSlot* slot = clientLayer()->allocMessage();
    ASSERT_NE(slot, nullptr);
    slot->length = uint8_t(c.length);
    std::memset(slot->payload, 'x', sizeof slot->payload);
    uint32_t sequence = 0;
    EXPECT_EQ(clientLayer()->send(slot, &sequence), c.status);
  }
  int received = 0;
  for (int i = 0; i < 500; ++i) {
    pollAll({client_, server_}, clock_, 1);
    const uint8_t* data;
    int length;
    while (serverLayer()->receive(&data, &length) == NetStatus::kOk) {
      EXPECT_EQ(length, received == 0 ? 1 : 236);
      ++received;
    }
  }
  EXPECT_EQ(received, 2);
}

TEST_F(MessageLayerTest, APayloadLongerThanAMessageIsRefusedAndTheSessionGoesOn) {
  auto* server = static_cast<GenNet::Session*>(pair_.server);
  plat::Ipv4Endpoint serverEnd{kHostB, server_->localPort()};
  plat::Ipv4Endpoint clientEnd{kHostA, client_->localPort()};
  // Data (sub-kind 2) numbered 1, the next the server expects, of 237 and
  // of 254 bytes, the most a chunk's length byte can give.
  for (int length : {237, 254}) {
    std::vector<uint8_t> chunk = {uint8_t(length + 1), 2 << 4, 1};
    chunk.resize(chunk.size() + size_t(length), 'x');
    network_.inject(clientEnd, serverEnd, toClient(server, chunk));
  }
  int sent = 1, got = 1;
  queueMessages(clientLayer(), "up", &sent, 10);
  for (int i = 0; i < 3000 && got < sent; ++i) {
    pollAll({client_, server_}, clock_, 1);
    drain(serverLayer(), "up", &got);
  }
  EXPECT_EQ(got, 11);
  EXPECT_EQ(static_cast<GenNet::MessageLayer*>(serverLayer())->refusedOversized(), 2u);
}

TEST_F(MessageLayerTest, ResendIntervalAccepts50To4000) {
  struct Case {
    uint32_t ms;
    int status;
  } cases[] = {{49, 10}, {50, 0}, {4000, 0}, {4001, 10}};
  for (const Case& c : cases) {
    EXPECT_EQ(clientLayer()->setResendInterval(c.ms), c.status) << c.ms;
  }
  EXPECT_EQ(clientLayer()->getResendInterval(), 4000u);
}

TEST_F(MessageLayerTest, KeepAlivesKeepAnIdleLinkAcknowledgedAndDeliverNothing) {
  clientLayer()->setKeepAliveInterval(1000);
  pollAll({client_, server_}, clock_, 1000, 10);  // 10 s of silence
  EXPECT_LT(clientLayer()->msSinceLastAcknowledge(), 1500u);
  EXPECT_GE(serverLayer()->msSinceLastAcknowledge(), 9000u);  // no keep-alives this way
  const uint8_t* data;
  int length;
  EXPECT_EQ(serverLayer()->receive(&data, &length), NetStatus::kNoMessage);
  EXPECT_GE(clientLayer()->getHighestAcknowledged(), 8u);
}

TEST_F(MessageLayerTest, AFullReceiveRingDropsMessagesThatArriveLaterByResending) {
  serverLayer()->setReceiveBufferSize(64);
  clientLayer()->setResendInterval(50);
  int sent = 1, got = 1;
  queueMessages(clientLayer(), "up", &sent, 30);
  pollAll({client_, server_}, clock_, 300);
  uint32_t stats[12];
  serverLayer()->getStats(stats);
  EXPECT_GT(stats[5], 0u);  // dropped for want of room
  EXPECT_EQ(stats[9], 64u);
  for (int i = 0; i < 5000 && got < 31; ++i) {
    drain(serverLayer(), "up", &got);
    pollAll({client_, server_}, clock_, 1);
  }
  EXPECT_EQ(got, 31);
}

TEST_F(MessageLayerTest, DiscardUnsentDropsOnlyWhatNeverLeftAndReusesItsNumbers) {
  int sent = 1;
  queueMessages(clientLayer(), "up", &sent, 3);
  pollAll({client_, server_}, clock_, 30);  // 1 to 3 go out
  queueMessages(clientLayer(), "up", &sent, 6);
  clientLayer()->discardUnsent();
  NetMessageSlot* slot = clientLayer()->allocMessage();
  ASSERT_NE(slot, nullptr);
  slot->length = 3;
  std::memcpy(slot->payload, "up4", 3);
  uint32_t sequence = 0;
  EXPECT_EQ(clientLayer()->send(slot, &sequence), NetStatus::kOk);
  EXPECT_EQ(sequence, 4u);
  int got = 1;
  for (int i = 0; i < 300; ++i) {
    pollAll({client_, server_}, clock_, 1);
    drain(serverLayer(), "up", &got);
  }
  EXPECT_EQ(got, 5);
}

TEST_F(MessageLayerTest, RoundTripsAreMeasured) {
  int sent = 1, got = 1;
  for (int i = 0; i < 400; ++i) {
    queueMessages(clientLayer(), "up", &sent, sent);
    pollAll({client_, server_}, clock_, 1);
    drain(serverLayer(), "up", &got);
  }
  float mean = 0, variance = 0;
  clientLayer()->getRoundTripStats(&mean, &variance);
  EXPECT_GT(mean, 0.0f);
  EXPECT_LT(mean, 500.0f);  // started at 1000 and moved towards the real round trips
}

}  // namespace
