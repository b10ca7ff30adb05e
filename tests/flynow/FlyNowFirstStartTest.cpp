// The Fly Now campaign's first start inside a visit of the shell, on the
// game's own data and an empty game folder: the progress popup is shown
// over the menus and looks as stored, the campaign and the player are
// written, and every mission type and the dogfight then give a flight.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "net/targets/MPTargetMgr.h"
#include "platform/Clock.h"
#include "platform/Path.h"
#include "records/FlyNowSettings.h"
#include "shell/campaign/Landmarks.h"
#include "shell/entry/ShellVisit.h"
#include "shell/flynow/CampFlyNow.h"
#include "shell/frame/ShellFrame.h"
#include "shell/progress/GenerationProgress.h"
#include "shell/progress/LoadMissPopup.h"
#include "tests/shell/ShellWindowFixture.h"
#include "tests/shell/StoredPicture.h"
#include "toolbox/draw/TBBuffer.h"
#include "toolbox/iface/TBIButton.h"
#include "toolbox/random/TBRandom.h"

namespace {

using shelltest::ShellWindowTest;

constexpr int kPopupWidth = 320, kPopupHeight = 90;
const std::string kReferences = ULMARA_SOURCE_DIR "/tests/flynow/data/";

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The popup's own picture.
std::string popupPicture() {
  const TBIButton* bar = TBIButton::Find(progress::kLowerBar);
  if (bar == nullptr || bar->buffer == nullptr) return {};
  const TBBuffer* buffer = bar->buffer;
  if (buffer->width() != kPopupWidth || buffer->height() != kPopupHeight) return {};
  return shelltest::PictureOf(*buffer, kPopupWidth, kPopupHeight);
}

// The shell's popup, watched: its picture at the first step and at the
// first step that fills half the bar.
struct WatchedPopup : progress::LoadMissView {
  bool Open(const char* name) override {
    ++opened;
    shown = progress::loadMissPopup().Open(name);
    return shown;
  }
  void Close() override { progress::loadMissPopup().Close(); }
  void SetCaption(const char* text) override {
    captions.push_back(text);
    captioned = true;
    progress::loadMissPopup().SetCaption(text);
  }
  void SetBarWidth(int pixels) override {
    progress::loadMissPopup().SetBarWidth(pixels);
    widest = std::max(widest, pixels);
    if (captioned) {
      captioned = false;  // the caption's own reset of the bar
      return;
    }
    if (firstStep.empty()) firstStep = popupPicture();
    if (halfBar.empty() && pixels >= progress::kBarPixels / 2) halfBar = popupPicture();
  }
  int opened = 0, widest = 0;
  bool shown = false, captioned = false;
  std::vector<std::string> captions;
  std::string firstStep, halfBar;
};

class FlyNowFirstStart : public ShellWindowTest {
 protected:
  void SetUp() override {
    ShellWindowTest::SetUp();
    const std::string game = testsupport::gameFolder();
    char theatre[32];
    campaign::LandmarkTable::TheatreFileName(2, theatre);
    copy(plat::resolvePath(game + "/" + theatre), "Data/LNDMRKS2.DAT");
    copy(game + "/Pilot.ini", "Pilot.ini");
    copy(plat::resolvePath(game + "/data/ACUlmara.dat"), "data/ACUlmara.dat");
    campaign::landmarkTable().Unload();
    data.targetManager = &targets;
  }
  void TearDown() override {
    data.flights.Reset();
    data.ResetWaypoints();
    data.pilots.Reset();
    data.squadrons.Reset();
    campaign::landmarkTable().Unload();
    ShellWindowTest::TearDown();
  }
  void copy(const std::string& from, const std::string& to) {
    folder->write(to, readFile(from));
    ASSERT_FALSE(readFile(folder->file(to)).empty()) << from;
  }
  MPTargetMgr targets;
};

// Every reading of the clock a second later: each change of the bar draws.
uint32_t fastTick = 0;
uint32_t readFastTick() { return fastTick += 1000; }

TEST_F(FlyNowFirstStart, ShowsTheProgressPopupWritesTheFilesAndGivesEveryMission) {
  WatchedPopup popup;
  bool campaignWritten = false, playerWritten = false, popupGone = false;
  std::vector<uint32_t> missing;
  everyMs(300, {[&] {
            progress::loadMissProgress().SetView(&popup);
            TBRandom::Reset();
            flynow::CampFlyNow campaign(data);
            plat::setTickSource(readFastTick);
            campaign.Init();
            plat::setTickSource(nullptr);
            campaignWritten = plat::fileExists("Campaign/Flynow.cmp");
            playerWritten = plat::fileExists("Players/Player.pyr");
            popupGone = TBIButton::Find(progress::kLowerBar) == nullptr;
            campaign.Settings().theatre = 2;
            for (uint32_t type = 0; type <= flynow::kDogfightType; ++type) {
              if (type == flynow::kFreeFlightType) continue;
              campaign.Settings().missionType = uint8_t(type);
              campaign.SetFlag(FlyNowDogfight, false);
              data.flights.Reset();
              data.ResetWaypoints();
              if (!campaign.BuildMission()) missing.push_back(type);
            }
            campaign.Shutdown();
            shell::ExitShell();
          }});
  shell::ShellVisit(data);
  progress::loadMissProgress().SetView(nullptr);

  EXPECT_EQ(popup.opened, 1);
  EXPECT_TRUE(popup.shown) << "LoadMiss.tbi did not load";
  ASSERT_FALSE(popup.captions.empty());
  EXPECT_EQ(popup.captions.front(), "Generating Pilots for German service.");
  EXPECT_EQ(popup.widest, progress::kBarPixels);
  EXPECT_TRUE(popupGone);
  EXPECT_TRUE(campaignWritten);
  EXPECT_TRUE(playerWritten);
  EXPECT_TRUE(missing.empty()) << "no flight for mission type "
                               << ::testing::PrintToString(missing);
  ASSERT_FALSE(popup.firstStep.empty());
  shelltest::ExpectLikeStored(popup.firstStep, kReferences + "loadmiss-first-step.ppm", kPopupWidth,
                              kPopupHeight);
  ASSERT_FALSE(popup.halfBar.empty());
  shelltest::ExpectLikeStored(popup.halfBar, kReferences + "loadmiss-half.ppm", kPopupWidth,
                              kPopupHeight);
}

}  // namespace
