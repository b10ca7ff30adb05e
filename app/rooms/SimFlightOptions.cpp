#include "app/rooms/SimFlightOptions.h"

#include "records/GameMode.h"
#include "records/TransData.h"

prefs::FlightOptions flightOptionsOf(const TransData& trans) {
  prefs::FlightOptions o;
  if (trans.gameMode != records::kFlyNowGameMode) return o;
  const FlyNowSettings& b = trans.flyNow;
  const auto on = [&](uint32_t flag) { return (b.flags & flag) != 0; };
  o.unlimitedAmmunition = on(FlyNowUnlimitedAmmunition);
  o.unlimitedFuel = on(FlyNowUnlimitedFuel);
  o.noBlackouts = on(FlyNowNoBlackouts);
  o.invulnerable = on(FlyNowInvulnerable);
  o.easyLandings = on(FlyNowEasyLandings);
  o.labels = on(FlyNowLabels);
  o.groundFire = on(FlyNowGroundFire);
  o.oppositionAce = on(FlyNowOppositionAce);
  o.oppositionSkill = b.oppositionPageValue <= 5 ? int32_t(b.oppositionPageValue) : -1;
  return o;
}
