#include "shell/settings/SettingsLeave.h"

#include "records/TransData.h"
#include "shell/flynow/Campaign.h"
#include "shell/flynowscreen/FlyNowCampaign.h"
#include "shell/frame/ShellFrame.h"
#include "shell/screens/Screens.h"

namespace shell {

namespace {
void shutDownCampaign() {
  if (flynow::Campaign* campaign = ActiveCampaign()) campaign->Shutdown();
}
}  // namespace

void LeaveSettingsForMainMenu() {
  shutDownCampaign();
  SwitchScreen(screen::kMainMenu);
}

void QuitFromSettings() {
  shutDownCampaign();
  if (TransData* data = ShellTransData()) data->quitRequested = 1;
  ExitShell();
}

}  // namespace shell
