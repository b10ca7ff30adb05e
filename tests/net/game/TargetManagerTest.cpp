// Which landmarks the server lets the players attack.

#include "Core/code/ResourceStream.h"
#include "net/targets/MPTargetMgr.h"
#include "records/TransData.h"
#include "services/frame/GameRecordLinks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TargetManager : public ::testing::Test {
 protected:
  void SetUp() override {
    ResourceStream::getHDPath();  // built before the game object, which reaches it at exit
    installGameRecordLinks();
    TransData::current()->gameMode = 3;
  }
  void TearDown() override { TransData::current()->gameMode = 0; }
  MPTargetMgr manager;
};

TEST_F(TargetManager, NineLandmarksFromTwoBytes) {
  const uint8_t bytes[] = {0x01, 0x01};
  EXPECT_EQ(manager.buildListFromServer(bytes, 2, 9), 1);
  for (int i = -1; i < 20; ++i) EXPECT_EQ(manager.isLandmarkValid(i) != 0, i == 0 || i == 8) << i;
}

TEST_F(TargetManager, NoListMeansNoTargetInANetworkGameAndAllInASingleGame) {
  EXPECT_EQ(manager.isLandmarkValid(0), 0);
  EXPECT_EQ(manager.getList(), nullptr);
  TransData::current()->gameMode = 1;
  EXPECT_EQ(manager.isLandmarkValid(0), 1);
  EXPECT_EQ(manager.isLandmarkValid(-1), 1);
}

TEST_F(TargetManager, HostileCountsAreCutToTheBitmapThatArrived) {
  std::vector<uint8_t> message(60, 0xFF);  // the bitmap field of one message
  const struct {
    int bytes, landmarks, expected;
  } cases[] = {{65535, 65535, 416}, {2, 1000, 16}, {53, 100, 100}, {-5, 10, 0}, {0, 10, 0}};
  for (const auto& c : cases) {
    ASSERT_EQ(manager.buildListFromServer(message.data(), c.bytes, c.landmarks), 1);
    EXPECT_EQ(manager.landmarkCount(), c.expected) << c.bytes << " " << c.landmarks;
    EXPECT_EQ(manager.isLandmarkValid(c.expected), 0);
    if (c.expected > 0) {
      EXPECT_EQ(manager.isLandmarkValid(c.expected - 1), 1);
    }
  }
}

TEST_F(TargetManager, ASecondListReplacesTheFirst) {
  const uint8_t first[] = {0xFF};
  const uint8_t second[] = {0x02};
  manager.buildListFromServer(first, 1, 8);
  manager.buildListFromServer(second, 1, 4);
  EXPECT_EQ(manager.isLandmarkValid(0), 0);
  EXPECT_EQ(manager.isLandmarkValid(1), 1);
  EXPECT_EQ(manager.isLandmarkValid(5), 0);
}

}  // namespace
