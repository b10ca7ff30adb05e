#pragma once
// The shell's one Fly Now campaign, over the program's block of this visit.

namespace flynow {
class Campaign;
class CampFlyNow;
}  // namespace flynow

namespace shell {

// Made at its first use in a visit, and made again when a visit brings
// another block; null outside a visit.
flynow::CampFlyNow* FlyNowCampaign();
void ReleaseFlyNowCampaign();

// The campaign of the game mode being played: Fly Now's in mode 1, the
// multiplayer campaign its screens register in mode 3; null otherwise.
flynow::Campaign* ActiveCampaign();
void SetMultiplayerCampaign(flynow::Campaign* campaign);

}  // namespace shell
