#include "aircraft/cockpit/CockpitUpdate.h"

#include <algorithm>

#include "aircraft/cockpit/CockpitFeel.h"
#include "aircraft/cockpit/ManifoldPressure.h"
#include "aircraft/cockpit/StickForces.h"
#include "aircraft/display/CockpitGauges.h"
#include "aircraft/display/PlaneDisplay.h"
#include "aircraft/entity/Aircraft.h"
#include "aircraft/fm/FMAircraft.h"
#include "aircraft/gear/AC_Gear.h"
#include "aircraft/pilot/PilotCondition.h"
#include "aircraft/weapons/WeaponStations.h"
#include "services/display/syDisplay.h"
#include "services/frame/GameGlobals.h"
#include "services/sound/SfxManager.h"
#include "services/sound/Sound.h"
#include "world/maths/SimGlobals.h"
#include "world/sky/CelestialObject.h"

namespace cockpit {
namespace {

using aircraft::Aircraft;

constexpr float kMphToKmh = 5280.0f * 0.3048f * 0.001f;
constexpr uint32_t kLastShakingView = 20;
constexpr uint32_t kVerticalShake = 2;
constexpr uint8_t kShakeUntilStopped = 255;
constexpr uint32_t kPausedFlag = 1;
constexpr int kGunKinds[2] = {0, 1};
constexpr int kRollAxis = 0, kPitchAxis = 1;

SoundMuffling muffling;
float playerSoundLevel = 1.0f;

// The fullest gun of a kind: what the counter shows.
int32_t roundsLeft(const aircraft::WeaponStations* stations, int kind) {
  float most = 0.0f;
  if (stations)
    for (const auto& gun : stations->guns())
      if (gun->mountKind() == kind) most = std::max(most, gun->ammunition());
  return int32_t(most);
}

// A secondary kind's lamp: -1 without rounds of it, 1 while the selection
// fires it, else 0. Selection 1 fires kind 2, 2 kind 3, 3 both.
int32_t stationLamp(const aircraft::WeaponStations* stations, int kind) {
  if (roundsLeft(stations, kind) <= 0) return -1;
  const int selection = aircraft::secondarySelection();
  const int alone = kind == 2 ? 1 : 2, both = 3;
  return selection == alone || selection == both ? 1 : 0;
}

void setGauges(const Aircraft& a, aircraft::CockpitGauges& g) {
  const aircraft::FMAircraft* fm = a.getFlightModel();
  const aircraft::FMState* s = fm ? &fm->state() : nullptr;
  g.setAirspeedNeedle(fm ? fm->getIndicatedSpeedMph() * kMphToKmh : 0.0f);
  g.setAltimeter(a.getPosition()->z);
  g.setClock(CelestialObject::getTimeOfDay());
  g.setGaugeB(a.getFuelPercent());
  g.setGaugeA(a.getEngineTemperature());
  g.setTachometer(s ? s->engineRpm * s->inverseTwiceRatedRpm : 0.0f);
  g.setManifoldPressure(s ? manifoldPressure(s->throttle, s->altitude,
                                             s->parameters.criticalAltitude, a.isEngineRunning())
                          : 1.0f);
  g.setCompass(s ? s->heading : 0.0f);
  g.setAttitude(s ? s->bank : 0.0f, s ? s->pitch : 0.0f);
  g.setClimbIndicator(s ? s->pitch : 0.0f);
  g.setLampA(a.getGear() && a.getGear()->isDown() ? 1.0f : 0.0f);
  g.setFuelGauge(s ? s->flaps.getTarget() : 0.0f);
  const aircraft::WeaponStations* stations = a.getArmament();
  g.setAmmoCounter1(roundsLeft(stations, kGunKinds[0]));
  g.setAmmoCounter2(roundsLeft(stations, kGunKinds[1]));
  g.setStationLamps(stationLamp(stations, 2), stationLamp(stations, 3));
  g.finishGauges();
}

void driveStick(const Aircraft& a, const aircraft::CockpitGauges* gauges) {
  const aircraft::FMAircraft* fm = a.getFlightModel();
  if (!fm) return;
  const float mph = fm->getIndicatedSpeedMph();
  const aircraft::FMState& s = fm->state();
  const bool forceFeedback = sim::isForceFeedbackEnabled();
  if (forceFeedback) {
    const StickStiffness stiffness = stickStiffness(mph);
    setStickStiffness(kRollAxis, stiffness.roll);
    setStickStiffness(kPitchAxis, stiffness.pitch);
  }
  const Buffet buffet =
      buffetFor(s.alpha, s.parameters.stallAlphaPositive, s.parameters.stallAlphaNegative, mph);
  const bool shakes = gauges && gauges->getViewId() <= kLastShakingView;
  if (buffet.active) {
    if (forceFeedback) startBuffet(buffet.intensity, buffet.intensity, buffet.period);
    if (shakes) syStartScreenShake(kVerticalShake, kShakeUntilStopped);
  } else {
    if (forceFeedback) stopBuffet();
    if (shakes) syStopScreenShake();
  }
}

}  // namespace

void updateCockpit(const Aircraft& a) {
  if (!a.isPlayerAircraft()) return;
  aircraft::PlaneDisplay* cockpit = a.getCockpitObject();
  aircraft::CockpitGauges* gauges = cockpit ? cockpit->gauges() : nullptr;
  if (gauges) setGauges(a, *gauges);
  driveStick(a, gauges);
}

void updateCockpitSound(const Aircraft& a, float dt) {
  if (!a.isPlayerAircraft()) return;
  PilotHearing hearing;
  hearing.paused = (gameGlobals().getFlags() & kPausedFlag) != 0;
  if (const aircraft::PilotCondition* p = a.getPilotCondition()) {
    hearing.dead = p->dead;
    hearing.unconscious = p->unconscious;
    hearing.hypoxic = p->hypoxiaWarned;
    hearing.hypoxiaTimer = p->hypoxiaTimer;
    hearing.injury = p->injury;
    hearing.gTolerance = p->tolerance;
  }
  if (const std::optional<float> level = muffling.update(dt, hearing))
    sfxManager().setMasterAttenuation(masterAttenuationFor(*level * playerSoundLevel));
}

void startCockpitSound(float soundLevel) {
  playerSoundLevel = std::clamp(soundLevel, 0.0f, 1.0f);
  muffling = SoundMuffling{};
}

float masterAttenuationFor(float soundLevel) { return 1.0f - std::clamp(soundLevel, 0.0f, 1.0f); }

}  // namespace cockpit
