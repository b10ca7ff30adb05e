#pragma once
// The shell's one Fly Now campaign, over the program's block of this visit.

namespace flynow {
class CampFlyNow;
}

namespace shell {

// Made at its first use in a visit, and made again when a visit brings
// another block; null outside a visit.
flynow::CampFlyNow* FlyNowCampaign();
void ReleaseFlyNowCampaign();

}  // namespace shell
