// The directory query against the test directory server on 127.0.0.1.

#include "net/resolve/SocketRefCount.h"
#include "platform/Clock.h"
#include "shell/multiplayer/MetaServerQuery.h"
#include "shell/multiplayer/MetaServerReply.h"
#include "tests/multiplayer/MetaServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using KVShell::MetaServerQuery;
using testmeta::game;
using testmeta::MetaServer;
using testmeta::ReplyMode;
using testmeta::subDirectory;

TEST(MetaServerQuery, CountsEntriesAcrossServersAndIndexesThemInServerOrder) {
  MetaServer first(ReplyMode::Listing,
                   {game("UDP:127.0.0.1:47001"), subDirectory(), game("UDP:127.0.0.1:47003")});
  MetaServer second(ReplyMode::Listing, {game("UDP:127.0.0.1:47004"), game("UDP:127.0.0.1:47005")});
  ASSERT_TRUE(first.started() && second.started());
  MetaServerQuery query;
  EXPECT_EQ(query.query({first.addressText(), second.addressText()}), 5);
  EXPECT_EQ(query.entryText(0), "UDP:127.0.0.1:47001");
  EXPECT_EQ(query.entryText(1), "");  // the sub-directory
  EXPECT_EQ(query.entryText(3), "UDP:127.0.0.1:47004");
  EXPECT_EQ(query.entryText(4), "UDP:127.0.0.1:47005");
  EXPECT_EQ(query.entryText(5), "");
  EXPECT_EQ(query.entryText(-1), "");
  EXPECT_EQ(query.gameAddresses(),
            (std::vector<std::string>{"UDP:127.0.0.1:47001", "UDP:127.0.0.1:47003",
                                      "UDP:127.0.0.1:47004", "UDP:127.0.0.1:47005"}));
  EXPECT_EQ(first.goodRequests(), 1);
  EXPECT_EQ(second.goodRequests(), 1);
  EXPECT_EQ(GenNet::socketRefCount(), 0);
  query.release();
  EXPECT_EQ(query.entryText(0), "");
}

TEST(MetaServerQuery, ReadsAReplySplitOverSegmentsWhole) {
  MetaServer server(ReplyMode::TwoSegments,
                    {game("UDP:127.0.0.1:47001"), game("UDP:127.0.0.1:47002")});
  MetaServerQuery query;
  EXPECT_EQ(query.query({server.addressText()}), 2);
  EXPECT_EQ(query.entryText(1), "UDP:127.0.0.1:47002");
}

// A broken reply drops its server alone: the good server after it still counts.
class BrokenReply : public testing::TestWithParam<ReplyMode> {};

TEST_P(BrokenReply, DropsOnlyThatServer) {
  MetaServer broken(GetParam(), {game("UDP:127.0.0.1:47001"), game("UDP:127.0.0.1:47002")});
  MetaServer good(ReplyMode::Listing, {game("UDP:127.0.0.1:47009")});
  MetaServerQuery query;
  const uint32_t start = plat::tickMs();
  EXPECT_EQ(query.query({broken.addressText(), good.addressText()}), 1);
  EXPECT_LE(plat::tickDiff(plat::tickMs(), start),
            int32_t(MetaServerQuery::kServerTimeoutMs + 1000));
  EXPECT_EQ(query.entryText(0), "UDP:127.0.0.1:47009");
  EXPECT_EQ(query.gameAddresses(), std::vector<std::string>{"UDP:127.0.0.1:47009"});
}

std::string replyModeName(const testing::TestParamInfo<ReplyMode>& info) {
  static const char* const names[] = {"Listing",        "TwoSegments",       "WrongHeader",
                                      "BadStatus",      "NegativeCount",     "LengthTooLong",
                                      "LengthTooShort", "LengthBeyondBytes", "Silence"};
  return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Replies, BrokenReply,
                         testing::Values(ReplyMode::WrongHeader, ReplyMode::BadStatus,
                                         ReplyMode::NegativeCount, ReplyMode::LengthTooLong,
                                         ReplyMode::LengthTooShort, ReplyMode::LengthBeyondBytes,
                                         ReplyMode::Silence),
                         replyModeName);

TEST(MetaServerQuery, ClosesEachConnectionAfterItsExchange) {
  MetaServer server(ReplyMode::Listing, {game("UDP:127.0.0.1:47001")});
  MetaServerQuery query;
  ASSERT_EQ(query.query({server.addressText()}), 1);
  for (int i = 0; i < 100 && server.closedByPeer() == 0; ++i) plat::sleepMs(10);
  EXPECT_EQ(server.closedByPeer(), 1);
}

TEST(MetaServerQuery, SkipsTextsThatAreNotTcpServers) {
  MetaServer server(ReplyMode::Listing, {game("UDP:127.0.0.1:47001")});
  const std::string port = std::to_string(server.port());
  MetaServerQuery query;
  EXPECT_EQ(query.query({"UDP:127.0.0.1:" + port, "TCP:127.0.0.1", "TCP:127.0.0.1:0",
                         "TCP:127.0.0.1:99999", "tcp:127.0.0.1:" + port}),
            1);
  EXPECT_EQ(server.goodRequests(), 1);  // the lower-case "tcp:" alone
  EXPECT_EQ(query.serverCount(), 5u);
}

TEST(MetaServerQuery, AServerThatRefusesOrIsSilentIsGivenUpInTime) {
  uint16_t closedPort = 0;
  {
    plat::TcpListener listener;
    ASSERT_TRUE(listener.listen(0));
    closedPort = listener.port();
  }
  MetaServer silent(ReplyMode::Silence, {game("UDP:127.0.0.1:47001")});
  MetaServerQuery query;
  const uint32_t start = plat::tickMs();
  EXPECT_EQ(query.query({"TCP:127.0.0.1:" + std::to_string(closedPort), silent.addressText()}), 0);
  const int32_t took = plat::tickDiff(plat::tickMs(), start);
  EXPECT_GE(took, int32_t(MetaServerQuery::kServerTimeoutMs) - 50);
  EXPECT_LE(took, int32_t(MetaServerQuery::kServerTimeoutMs + 1000));
}

TEST(MetaServerQuery, NoSocketsMeansNoQuery) {
  MetaServer server(ReplyMode::Listing, {game("UDP:127.0.0.1:47001")});
  GenNet::setSocketsUnavailable(true);
  MetaServerQuery query;
  EXPECT_EQ(query.query({server.addressText()}), 0);
  GenNet::setSocketsUnavailable(false);
  EXPECT_EQ(server.goodRequests(), 0);
}

TEST(MetaServerQuery, KeepsOnlyDottedUdpAddressesAndAtMostSixtyFour) {
  std::vector<testmeta::MetaEntry> entries = {game("UDP:somehost.example:47001"),
                                              game("IPX:00000001:0a0b0c0d0e0f:47001"),
                                              game("UDP:127.0.0.1:0"), game("UDP:127.0.0.1")};
  for (int i = 0; i < 70; ++i)
    entries.push_back(game("udp:127.0.0.1:" + std::to_string(48000 + i)));
  MetaServer server(ReplyMode::Listing, entries);
  MetaServerQuery query;
  ASSERT_EQ(query.query({server.addressText()}), 74);
  EXPECT_EQ(query.entryText(0), "UDP:somehost.example:47001");  // the raw entry is still there
  const std::vector<std::string> kept = query.gameAddresses();
  ASSERT_EQ(kept.size(), size_t(MetaServerQuery::kMostGameAddresses));
  EXPECT_EQ(kept.front(), "udp:127.0.0.1:48000");
  EXPECT_EQ(kept.back(), "udp:127.0.0.1:48063");
}

TEST(MetaServerReply, RequestListsTheGamesDirectoryInUtf16) {
  const std::vector<uint8_t> request = KVShell::buildMetaListRequest();
  const std::vector<uint8_t> expected = {31,  0, 0,   0,   30,  0,   0,   0,   2, 0,   0,
                                         0,   8, 0,   '/', 0,   'K', 0,   'e', 0, 'l', 0,
                                         'v', 0, 'a', 0,   'r', 0,   'o', 0,   1};
  EXPECT_EQ(request, expected);
}

// Entries cut anywhere end the walk with an empty text, never a read past
// the reply (the sanitizer build checks the reads).
TEST(MetaServerReply, AnEntryThatDoesNotFitEndsTheWalk) {
  const std::vector<uint8_t> whole =
      testmeta::buildListingReply({game("UDP:127.0.0.1:47001"), game("UDP:127.0.0.1:47002")});
  const size_t firstEnd = 16 + (whole.size() - 16) / 2;
  for (size_t size = 16; size < whole.size(); ++size) {
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(size));  // exact heap size
    EXPECT_EQ(KVShell::metaReplyEntryAddress(cut.data(), cut.size(), 1), "") << size;
    EXPECT_EQ(KVShell::metaReplyEntryAddress(cut.data(), cut.size(), 0),
              size >= firstEnd ? "UDP:127.0.0.1:47001" : "")
        << size;
    EXPECT_EQ(KVShell::metaReplyAddresses(cut.data(), cut.size()).size(),
              size >= firstEnd ? 1u : 0u);
  }
}

TEST(MetaServerReply, NarrowsWideUnitsAndStopsAtAZeroUnit) {
  const uint8_t units[] = {'A', 0, 0x3A, 0x04, 'B', 0, 0, 0, 'C', 0};
  EXPECT_EQ(KVShell::narrowUtf16(units, 5), "A?B");
}

}  // namespace
