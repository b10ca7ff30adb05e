// The library end to end across two processes: netpeer hosts a game on the
// loop-back address, this client finds it by its address (no broadcast),
// joins, trades 1,000 messages and 1,000 updates each way, and leaves.
// Updates are unreliable: the socket drops them when a busy machine leaves a
// receiver unscheduled, so the client keeps producing until 1,000 have come
// back, and checks that none was lost or mangled inside the library.

#include "net/NetInterfaces.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "tests/net/ProcessPeer.h"
#include "tests/net/peer/PeerGame.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kCount = 1000;

struct UpdateState {
  int next = 0;         // the next update to produce
  bool enough = false;  // set once kCount updates have come back
};

int produceNumbered(uint8_t* buffer, int space, NetSession*, void* context) {
  auto* state = static_cast<UpdateState*>(context);
  if (state->enough || space < 12) return 0;
  int length = std::snprintf(reinterpret_cast<char*>(buffer), size_t(space), "u%d", state->next);
  ++state->next;
  return length;
}

// The number of an update "u<n>", or -1 when it is not one.
int updateNumber(const uint8_t* data, int length) {
  if (length < 2 || length > 11 || data[0] != 'u') return -1;
  int number = 0;
  for (int i = 1; i < length; ++i) {
    if (data[i] < '0' || data[i] > '9') return -1;
    number = number * 10 + (data[i] - '0');
  }
  return number;
}

bool messageIs(const uint8_t* data, int length, const std::string& text) {
  return size_t(length) == text.size() && std::memcmp(data, text.data(), text.size()) == 0;
}

void playAgainstPeer(const char* transportName) {
  testsupport::TempFolder folder;
  folder.write("settings.ini",
               "[Software\\Qorvel\\Grivon 3D Multiplayer]\nbroadcast address=off\n");
  plat::setSettingsFile(folder.file("settings.ini"));
  nettest::ProcessPeer peer(std::string(NETPEER_PATH) + " --transport " + transportName +
                            " --seconds 150");
  ASSERT_FALSE(peer.address().empty()) << "netpeer did not start";
  NetTransport* transport = nullptr;
  ASSERT_EQ(getNetTransportAuthority()->createTransport(&transport, transportName, 0), 0);
  ASSERT_EQ(transport->setParameters(netpeer::fastParameters()), 0);
  NetGameEntry game;
  NetSession* session =
      nettest::findAndJoin(transport, peer.address(), netpeer::kGameId, "join", 4, &game);
  EXPECT_STREQ(reinterpret_cast<const char*>(game.data), netpeer::kGameText);
  EXPECT_EQ(game.value, netpeer::kGameValue);
  ASSERT_NE(session, nullptr);
  ASSERT_EQ(session->createMessageLayer(), 0);
  ASSERT_EQ(session->createUpdateLayer(), 0);
  NetMessageLayer* messages = session->getMessageLayer();
  NetUpdateLayer* updates = session->getUpdateLayer();
  UpdateState produced;
  updates->addProducer(produceNumbered, &produced, false);

  int sent = 0, echoed = 0, updatesBack = 0, lastUpdate = -1;
  bool inOrder = true, updatesInOrder = true;
  auto exchangeDone = [&] {
    while (sent < kCount) {
      NetMessageSlot* slot = messages->allocMessage();
      if (!slot) break;
      std::string text = "m" + std::to_string(sent);
      slot->length = uint8_t(text.size());
      std::memcpy(slot->payload, text.data(), text.size());
      messages->send(slot, nullptr);
      ++sent;
    }
    const uint8_t* data;
    int length;
    while (messages->receive(&data, &length) == 0) {
      inOrder = inOrder && messageIs(data, length, "m" + std::to_string(echoed));
      ++echoed;
    }
    while (updates->receive(&data, &length) == 0) {
      // Each one the client sent, intact, once, in the order sent.
      int number = updateNumber(data, length);
      updatesInOrder = updatesInOrder && number > lastUpdate && number < produced.next;
      lastUpdate = number;
      ++updatesBack;
    }
    produced.enough = updatesBack >= kCount;
    return echoed == kCount && produced.enough;
  };
  // The limit only stops a hung exchange; a loaded machine may take long.
  EXPECT_TRUE(nettest::pollUntil(transport, 120000, exchangeDone));
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(echoed, kCount);
  EXPECT_GE(updatesBack, kCount);
  EXPECT_TRUE(updatesInOrder);
  // Every update chunk the session took from a packet reached the application.
  uint32_t sessionStats[13], updateStats[6];
  session->getStats(sessionStats);
  updates->getStats(updateStats);
  constexpr int kUpdateChunksReceived = 11, kUpdatesDroppedFull = 1, kUpdatesReceived = 4;
  EXPECT_EQ(updateStats[kUpdatesDroppedFull], 0u);
  EXPECT_EQ(updateStats[kUpdatesReceived], uint32_t(updatesBack));
  EXPECT_EQ(sessionStats[kUpdateChunksReceived], uint32_t(updatesBack));

  NetMessageSlot* slot = messages->allocMessage();
  ASSERT_NE(slot, nullptr);
  slot->length = sizeof netpeer::kGoodbye - 1;
  std::memcpy(slot->payload, netpeer::kGoodbye, slot->length);
  messages->send(slot, nullptr);
  bool goodbyeBack = false;
  EXPECT_TRUE(nettest::pollUntil(transport, 10000, [&] {
    const uint8_t* data;
    int length;
    while (messages->receive(&data, &length) == 0) {
      goodbyeBack = goodbyeBack || messageIs(data, length, netpeer::kGoodbye);
    }
    return goodbyeBack && !messages->hasPendingOutput();
  }));
  session->close();
  transport->release();
  EXPECT_EQ(peer.finish(), 0);  // the peer saw everything through and left by itself
  plat::setSettingsFile("");
}

TEST(PeerProcess, AClientPlaysAgainstTheTestPeerOverUdp) { playAgainstPeer("UDP"); }

TEST(PeerProcess, AClientPlaysAgainstTheTestPeerOverIpxOnUdp) { playAgainstPeer("IPX"); }

}  // namespace
