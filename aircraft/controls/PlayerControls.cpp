#include "aircraft/controls/PlayerControls.h"

#include <algorithm>

#include "aircraft/cockpit/StickForces.h"
#include "aircraft/controls/ControlLaws.h"
#include "aircraft/entity/Aircraft.h"
#include "aircraft/fm/FMAircraft.h"
#include "aircraft/fm/FlightMessages.h"
#include "aircraft/gear/AC_Gear.h"
#include "aircraft/pilot/PilotCondition.h"
#include "aircraft/weapons/WeaponStations.h"
#include "services/input/EventHandlers.h"
#include "services/input/InputCodes.h"
#include "services/input/InputEvent.h"
#include "services/input/RemapContexts.h"
#include "services/sound/Sound.h"
#include "world/link/SimulationState.h"
#include "world/maths/SimGlobals.h"

namespace controls {
namespace {

using aircraft::Aircraft;
using aircraft::FMAircraft;
using io::kFlagPressed;
using io::kFlagReleased;

constexpr uint32_t kFlyingRemaps = 3;

enum Action : uint32_t {
  kAileronAxis = 0xFF10001B,
  kElevatorAxis = 0xFF10001C,
  kRudderAxis = 0xFF10001D,
  kThrottleAxis = 0xFF10001E,
  kEngineOn = 0xFF10001F,
  kEngineOff = 0xFF100020,
  kToggleEngine = 0xFF100021,
  kFireGuns = 0xFF100022,
  kCeaseGuns = 0xFF100023,
  kCycleSecondary = 0xFF100024,
  kFireSecondary = 0xFF100025,
  kEject = 0xFF100026,
  kDisengageAutopilot = 0xFF100027,
  kFlyLevelAutopilot = 0xFF100028,
  kNavigateAutopilot = 0xFF100029,
  kCombatAutopilot = 0xFF10002A,
  kCycleGuns = 0xFF10002B,
  kRudderLeft = 0xFF100088,
  kRudderRight = 0xFF100089,
  kCentreRudder = 0xFF10008A,
  kElevatorUp = 0xFF10008B,
  kElevatorDown = 0xFF10008C,
  kAileronsLeft = 0xFF10008D,
  kAileronsRight = 0xFF10008E,
  kAirshowSmoke = 0xFF100098,
  kRepairLanding = 0xFF100109,
  kRepairLanding2 = 0xFF10010A,
  kReverse = 0xFF10010B,
  kBump = 0xFF10010C,
  kToggleGear = 0xFF10013A,
  kToggleFlaps = 0xFF10013B,
  kToggleDiveBrakes = 0xFF10013C,
  kAileronTrimUp = 0xFF10013D,
  kRudderTrimDown = 0xFF100142,
  kJettison = 0xFF100143,
  kTimeAccelerationOff = 0xFF100011,
};

constexpr uint32_t kCeaseGunKinds = 3;
constexpr uint32_t kGearSound = 27;
constexpr uint32_t kEngineStartSound = 24, kEngineStopSound = 25, kWindSound = 3;
constexpr float kVoiceGain = 0.75f;  // a level of loudness, 1 full
constexpr float kMetresToFeet = 3.2808399f;

// The control state: one player's aircraft at a time.
struct State {
  AxisMemory aileron{-2.0f}, elevator{-2.0f}, rudder{0.0f};
  float throttle = -1.0f;
  KeyRamp rudderKeys, elevatorKeys{0.0f, 0.0f, true}, aileronKeys{0.0f, 0.0f, true};
  uint32_t startVoice = 0, stopVoice = 0, windVoice = 0;
};
State state;

Aircraft* player() { return Aircraft::getPlayerAircraft(); }

bool flying(const Aircraft& a) { return !a.isDestroyed() && isSimulationFlying(); }
bool noAutopilot(const Aircraft& a) { return a.getAutopilot() == aircraft::kAutopilotOff; }
bool pilotAble(const Aircraft& a) {
  const aircraft::PilotCondition* p = a.getPilotCondition();
  return !p || !(p->dead || p->bailedOut || p->unconscious);
}

void engine(Aircraft& a, bool on) {
  a.ctlSetEngine(on);
  state.throttle = -2.0f;
}

void throttleAxis(Aircraft& a, float v) {
  FMAircraft* fm = a.getFlightModel();
  const float rpm = fm ? fm->state().engineRpm : 0.0f;
  if (!state.startVoice) {
    state.startVoice = sfxPlay(kEngineStartSound);
    sfxSetVolume(state.startVoice, sfxAttenuationOfGain(kVoiceGain));
  }
  if (!state.stopVoice) {
    state.stopVoice = sfxPlay(kEngineStopSound);
    sfxSetVolume(state.stopVoice, sfxAttenuationOfGain(kVoiceGain));
  }
  if (!state.windVoice) {
    state.windVoice = sfxPlay(kWindSound);
    sfxSetOneShot(state.windVoice, false);
  }
  const uint32_t engineVoice = a.getEngineVoice();
  if (a.isEngineRunning() && !a.hasCrashed()) {
    if (throttleAxisMoves(v, state.throttle)) a.ctlSetThrottle(throttleFromAxis(v));
    if (!sfxIsPlaying(engineVoice)) {
      if (rpm >= 10.0f) {
        sfxStop(state.startVoice);
        sfxRestart(engineVoice);
      } else if (!sfxIsPlaying(state.startVoice)) {
        sfxSetPosition(state.startVoice, *a.getPosition());
        sfxRestart(state.startVoice);
      }
    }
  } else {
    if (sfxIsPlaying(engineVoice)) {
      sfxStop(engineVoice);
      if (!sfxIsPlaying(state.stopVoice) && a.getThrottle() == 10.0f && rpm <= 20.0f) {
        sfxSetPosition(state.stopVoice, *a.getPosition());
        sfxRestart(state.stopVoice);
      }
    }
    a.ctlSetThrottle(0.0f);
  }
  for (uint32_t voice : {state.startVoice, state.stopVoice})
    if (sfxIsPlaying(voice)) sfxSetPosition(voice, *a.getPosition());
  const float mph = fm ? fm->getIndicatedSpeedMph() : 0.0f;
  if (!sfxIsPlaying(engineVoice) && mph > 20.0f) {
    sfxSetFrequencyScale(state.windVoice, mph * 0.01f + 1.0f);
    const float loud = mph * 0.008333334f;
    // Louder as the air goes faster: a level of loudness, not an attenuation.
    sfxSetVolume(state.windVoice, sfxAttenuationOfGain(std::min(loud * loud, 1.0f)));
    if (!sfxIsPlaying(state.windVoice)) sfxRestart(state.windVoice);
  } else if (sfxIsPlaying(state.windVoice)) {
    sfxStop(state.windVoice);
  }
}

void throttleKey(Aircraft& a, uint32_t action) {
  const float t = throttleKeyFraction(action, a.getThrottle());
  const float kept = state.throttle;
  state.throttle = -1.0f;  // no dead band for a key
  throttleAxis(a, 1.0f - t);
  state.throttle = kept;
}

void surfaceKey(const InputEvent& e, KeyRamp& ramp, float towards, float& command) {
  if (e.flags & kFlagReleased)
    ramp.release(command);
  else if (e.flags & kFlagPressed)
    ramp.press(towards);
}

void autopilot(Aircraft& a, uint32_t action) {
  const uint32_t engaged = a.getAutopilot();
  switch (action) {
    case kDisengageAutopilot:
      evSendEvent(kTimeAccelerationOff);
      if (engaged != aircraft::kAutopilotOff)
        aircraft::showFlightMessage(aircraft::kMessageAutopilotOff);
      a.setAutopilot(aircraft::kAutopilotOff);
      break;
    case kFlyLevelAutopilot:
      if (a.isDestroyed()) return;
      if (!a.hadRecentCombat() && engaged != aircraft::kFlyLevel)
        aircraft::showFlightMessage(aircraft::kMessageFlyLevelOn);
      a.setAutopilot(aircraft::kFlyLevel);
      a.setFlyLevelTarget(a.getPosition()->z * kMetresToFeet, a.getSpeedMph(),
                          a.getFlightModel() ? a.getFlightModel()->state().heading : 0.0f);
      engine(a, true);
      break;
    case kNavigateAutopilot:
      if (a.isDestroyed()) return;
      if (a.getFlightModel()) a.setNavigateAltitude(a.getFlightModel()->state().altitude);
      if (!a.hadRecentCombat() && engaged != aircraft::kNavigate)
        aircraft::showFlightMessage(aircraft::kMessageNavigateOn);
      a.setAutopilot(aircraft::kNavigate);
      engine(a, true);
      break;
    default:
      aircraft::showFlightMessage(aircraft::kMessageCombatAutopilotOn);
      a.setAutopilot(aircraft::kCombat);
      break;
  }
  if (!sim::isForceFeedbackEnabled()) return;
  if (a.getAutopilot() == aircraft::kAutopilotOff)
    cockpit::enableStickForces();
  else
    cockpit::disableStickForces();
}

void trim(Aircraft& a, uint32_t action) {
  FMAircraft* fm = a.getFlightModel();
  if (!fm) return;
  const uint32_t n = action - kAileronTrimUp;  // aileron, elevator, rudder; up then down
  float* trims[] = {&fm->state().aileronTrim, &fm->state().elevatorTrim, &fm->state().rudderTrim};
  float& t = *trims[n / 2];
  t = trimmed(t, n % 2 == 0);
}

bool flyingAction(Aircraft& a, const InputEvent& e) {
  const uint32_t id = e.code;
  const bool able = noAutopilot(a) && pilotAble(a);
  float command = 0.0f;
  switch (id) {
    case kAileronAxis:
      if (flying(a) && able && state.aileron.take(e.value)) a.ctlSetAileron(axisCommand(e.value));
      return true;
    case kElevatorAxis:
      if (flying(a) && pilotAble(a) && state.elevator.take(e.value))
        a.ctlSetElevator(axisCommand(e.value));
      return true;
    case kRudderAxis:
      if (flying(a) && able && state.rudder.take(e.value)) a.ctlSetRudder(axisCommand(e.value));
      return true;
    case kThrottleAxis:
      if (able) throttleAxis(a, e.value);
      return true;
    case kRudderLeft:
    case kRudderRight:
    case kCentreRudder:
      if (!able) return true;
      command = a.getRudder();
      if (id == kCentreRudder) {
        state.rudderKeys.release(command);
        command = 0.0f;
      } else {
        surfaceKey(e, state.rudderKeys, id == kRudderLeft ? -1.0f : 1.0f, command);
      }
      a.ctlSetRudder(command);
      return true;
    case kAileronsLeft:
    case kAileronsRight:
      if (!able) return true;
      command = a.getAileron();
      surfaceKey(e, state.aileronKeys, id == kAileronsLeft ? -1.0f : 1.0f, command);
      a.ctlSetAileron(command);
      return true;
    case kElevatorUp:
    case kElevatorDown:
      if (!able) return true;
      command = a.getElevator();
      surfaceKey(e, state.elevatorKeys, id == kElevatorUp ? -1.0f : 1.0f, command);
      a.ctlSetElevator(command);
      return true;
    case kEngineOn:
    case kEngineOff:
      if (flying(a)) engine(a, id == kEngineOn);
      return true;
    case kToggleEngine:
      if (!flying(a)) return true;
      engine(a, !a.isEngineRunning());
      if (a.isEngineRunning() && a.getThrottle() == 0.0f) a.ctlSetThrottle(100.0f);
      if (!a.isEngineRunning()) a.ctlSetThrottle(0.0f);
      return true;
    case kEject:
      // The key the controls screen names "Eject": the pilot leaves an
      // aircraft that still flies, autopilot or not.
      if (flying(a) && pilotAble(a)) a.bailOut();
      return true;
    case kToggleGear:
      if (!able || !a.getGear()) return true;
      if (gearRefused(a.getFlightModel() ? a.getFlightModel()->getIndicatedSpeedMph() : 0.0f,
                      !a.getGear()->isDown())) {
        aircraft::showFlightMessage(aircraft::kMessageGearRefused);
        return true;
      }
      a.getGear()->toggle();
      sfxPlayAt(kGearSound, *a.getPosition());
      return true;
    case kToggleFlaps:
      if (!able || !a.getFlightModel()) return true;
      if (flapsRefused(a.getFlightModel()->getIndicatedSpeedMph(),
                       a.getFlightModel()->state().flaps.isExtending() ? 1 : 0)) {
        aircraft::showFlightMessage(aircraft::kMessageFlapsRefused);
        return true;
      }
      a.getFlightModel()->state().flaps.toggle();
      return true;
    case kToggleDiveBrakes:
      if (able && a.getFlightModel()) a.getFlightModel()->state().diveBrakes.toggle();
      return true;
    case kAirshowSmoke:
      if (flying(a) && able) a.toggleAirshowSmoke();
      return true;
    case kDisengageAutopilot:
    case kFlyLevelAutopilot:
    case kNavigateAutopilot:
    case kCombatAutopilot: autopilot(a, id); return true;
    case kReverse:
      if (flying(a)) Aircraft::requestReverse();
      return true;
    case kBump:
      if (flying(a)) Aircraft::requestClimb();
      return true;
    default: break;
  }
  if (id >= kAileronTrimUp && id <= kRudderTrimDown) {
    if (able) trim(a, id);
    return true;
  }
  if (id >= kThrottle10 && id <= kIncreaseThrottle) {
    if (able) throttleKey(a, id);
    return true;
  }
  return false;
}

// The weapons and requests answer without the aircraft's conditions.
bool otherAction(uint32_t id) {
  switch (id) {
    case kFireGuns: aircraft::fireGuns(); return true;
    case kCeaseGuns:
      if (aircraft::playerStations()) aircraft::playerStations()->ceaseFire(kCeaseGunKinds);
      return true;
    case kCycleGuns: aircraft::cycleGuns(); return true;
    case kCycleSecondary: aircraft::cycleSecondary(); return true;
    case kFireSecondary: aircraft::fireSecondary(); return true;
    case kJettison: aircraft::raiseStationRequest(); return true;
    case kRepairLanding:
    case kRepairLanding2: Aircraft::requestLanding(); return true;
    default: return false;
  }
}

int onAction(const InputEvent& e) { return handlePlayerAction(e); }

constexpr uint32_t kSingleActions[] = {
    kAileronAxis,       kElevatorAxis,      kRudderAxis,       kThrottleAxis,
    kEngineOn,          kEngineOff,         kToggleEngine,     kFireGuns,
    kCeaseGuns,         kCycleSecondary,    kFireSecondary,    kDisengageAutopilot,
    kFlyLevelAutopilot, kNavigateAutopilot, kCombatAutopilot,  kCycleGuns,
    kRudderLeft,        kRudderRight,       kCentreRudder,     kElevatorUp,
    kElevatorDown,      kAileronsLeft,      kAileronsRight,    kAirshowSmoke,
    kRepairLanding,     kRepairLanding2,    kReverse,          kBump,
    kToggleGear,        kToggleFlaps,       kToggleDiveBrakes, kJettison};

template <typename Fn>
void forEachAction(Fn fn) {
  for (uint32_t id : kSingleActions) fn(id);
  fn(kEject);
  for (uint32_t id = kAileronTrimUp; id <= kRudderTrimDown; ++id) fn(id);
  for (uint32_t id = kThrottle10; id <= kIncreaseThrottle; ++id) fn(id);
}

}  // namespace

int handlePlayerAction(const InputEvent& e) {
  if (otherAction(e.code)) return 1;
  Aircraft* a = player();
  if (!a) return 0;
  return flyingAction(*a, e) ? 1 : 0;
}

void startPlayerControls() {
  const KeyRamp rudder = state.rudderKeys, elevator = state.elevatorKeys,
                aileron = state.aileronKeys;
  const uint32_t start = state.startVoice, stop = state.stopVoice, wind = state.windVoice;
  state = State{};
  // The keys' directions and the voices carry over; the timers start again.
  state.rudderKeys.direction = rudder.direction;
  state.elevatorKeys.direction = elevator.direction;
  state.aileronKeys.direction = aileron.direction;
  state.startVoice = start, state.stopVoice = stop, state.windVoice = wind;
  evActivateContext(kFlyingRemaps);
  forEachAction([](uint32_t id) { evRegisterHandler(id, onAction, 1); });
}

void stopPlayerControls() {
  forEachAction([](uint32_t id) { evUnregisterHandler(id); });
}

void rampKeyControls(Aircraft& a, float dt) {
  float rudder = a.getRudder(), elevator = a.getElevator(), aileron = a.getAileron();
  state.rudderKeys.step(dt, rudder);
  state.elevatorKeys.step(dt, elevator);
  state.aileronKeys.step(dt, aileron);
  a.ctlSetRudder(rudder);
  a.ctlSetElevator(elevator);
  a.ctlSetAileron(aileron);
}

void disengageAutopilot() {
  InputEvent e;
  e.code = kDisengageAutopilot;
  e.flags = kFlagPressed;
  handlePlayerAction(e);
}

void releaseControlVoices() {
  for (uint32_t* voice : {&state.startVoice, &state.stopVoice, &state.windVoice}) {
    sfxRelease(voice);
    *voice = 0;
  }
}

}  // namespace controls
