#include "shell/flynowscreen/FlyNowCampaign.h"

#include <memory>

#include "records/TransData.h"
#include "shell/flynow/CampFlyNow.h"
#include "shell/frame/ShellFrame.h"

namespace shell {

namespace {
std::unique_ptr<flynow::CampFlyNow> gCampaign;
TransData* gCampaignData = nullptr;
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

}  // namespace shell
