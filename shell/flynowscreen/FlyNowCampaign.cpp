#include "shell/flynowscreen/FlyNowCampaign.h"

#include <memory>

#include "records/GameMode.h"
#include "records/TransData.h"
#include "shell/flynow/CampFlyNow.h"
#include "shell/frame/ShellFrame.h"

namespace shell {

namespace {
std::unique_ptr<flynow::CampFlyNow> gCampaign;
TransData* gCampaignData = nullptr;
flynow::Campaign* gMultiplayer = nullptr;
constexpr uint32_t kMultiplayerMode = 3;
}  // namespace

flynow::CampFlyNow* FlyNowCampaign() {
  TransData* data = ShellTransData();
  if (data == nullptr) return nullptr;
  if (!gCampaign || gCampaignData != data) {
    gCampaign = std::make_unique<flynow::CampFlyNow>(*data);
    gCampaignData = data;
  }
  return gCampaign.get();
}

void ReleaseFlyNowCampaign() {
  gCampaign.reset();
  gCampaignData = nullptr;
}

flynow::Campaign* ActiveCampaign() {
  const TransData* data = ShellTransData();
  if (data == nullptr) return nullptr;
  if (data->gameMode == records::kFlyNowGameMode) return FlyNowCampaign();
  if (data->gameMode == kMultiplayerMode) return gMultiplayer;
  return nullptr;
}

void SetMultiplayerCampaign(flynow::Campaign* campaign) { gMultiplayer = campaign; }

}  // namespace shell
