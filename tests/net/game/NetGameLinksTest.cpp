// What the network game hands the records at start-up.

#include <gtest/gtest.h>

#include "net/game/GameData.h"
#include "net/game/NetGameQueries.h"
#include "records/RecordLinks.h"
#include "world/link/WorldNetLink.h"

namespace {

TEST(NetGameLinks, TheRecordsReadTheGroundRulesAircraftRule) {
  installNetGameLinks();
  gameData().requiredAircraft = 5;
  EXPECT_EQ(records::playerLimit(), 5u);
  gameData().requiredAircraft = 47;
  EXPECT_EQ(records::playerLimit(), 47u);
  records::resetRecordLinks();
  resetWorldNetLink();
}

}  // namespace
