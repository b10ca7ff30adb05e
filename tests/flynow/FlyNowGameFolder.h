#pragma once
// An empty game folder made current, with the theatre, aircraft and pilot
// files the Fly Now campaign reads, and a transfer block for it.

#include <memory>

#include "net/targets/MPTargetMgr.h"
#include "records/TransData.h"
#include "shell/campaign/Landmarks.h"
#include "shell/flynow/CampFlyNow.h"
#include "tests/campaign/CampaignFixtures.h"
#include "tests/support/TempFolder.h"

namespace flynowtest {

struct GameFolder {
  GameFolder() : here(folder.path()) {
    folder.write("Data/LNDMRKS2.DAT", campaigntest::flyNowTheatreFile());
    folder.write("Data/LNDMRKS1.DAT", campaigntest::flyNowTheatreFile());
    folder.write("data/ACUlmara.dat", campaigntest::aircraftFile());
    folder.write("Pilot.ini", campaigntest::flyNowPilotIni());
    campaign::landmarkTable().Unload();
    data->targetManager = &targets;
  }
  ~GameFolder() {
    data->flights.Reset();
    data->ResetWaypoints();
    data->pilots.Reset();
    data->squadrons.Reset();
    campaign::landmarkTable().Unload();
  }
  // A started campaign whose missions are flown in theatre 2.
  std::unique_ptr<flynow::CampFlyNow> start() {
    auto c = std::make_unique<flynow::CampFlyNow>(*data);
    c->Init();
    c->Settings().theatre = 2;
    return c;
  }

  testsupport::TempFolder folder;
  testsupport::ScopedCurrentFolder here;
  std::unique_ptr<TransData> data = std::make_unique<TransData>();
  MPTargetMgr targets;
};

}  // namespace flynowtest
