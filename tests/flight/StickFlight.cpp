// A flight flown with a joystick that exists only in software (SDL's
// virtual joysticks): a stick with two axes, a throttle and a rudder, whose
// axes and buttons the run moves and presses on a timetable, checking that
// the aircraft's surfaces, throttle and guns follow them as the default map
// binds them; the stick is pulled out and put back mid-flight. The run goes
// at the pace of a real flight, so that, when the sound is being recorded
// (see SoundRecording.h), the recording can be listened to afterwards: the
// engine ticking over and at full power, the guns, the engine switched off
// and a crash.

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "aircraft/entity/Aircraft.h"
#include "aircraft/entity/Ground.h"
#include "aircraft/fm/FMAircraft.h"
#include "aircraft/weapons/Gun.h"
#include "aircraft/weapons/WeaponStations.h"
#include "services/input/InputHooks.h"
#include "tests/flight/RunnerHooks.h"
#include "tests/flight/SoundRecording.h"

namespace {

using aircraft::Aircraft;

// The stick: axes 0 and 1 the stick itself, 2 the throttle, 3 the rudder
// (the default map's), buttons 0 to 3 (0 fires the guns).
constexpr int kAxes = 4, kButtons = 4;
constexpr int16_t kFull = 32767, kLow = -32768;
constexpr int kAileron = 0, kElevator = 1, kThrottle = 2, kRudder = 3, kGuns = 0;
// A throttle lever three quarters back: a quarter of the power.
constexpr int16_t kQuarterThrottle = 16383;

struct Stick {
  SDL_Joystick* joystick = nullptr;
  bool attach() {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_FLIGHT_STICK;
    desc.naxes = kAxes;
    desc.nbuttons = kButtons;
    desc.name = "test stick";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return false;
    joystick = SDL_JoystickOpen(index);
    return joystick != nullptr;
  }
  void detach() {
    if (!joystick) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
  void axis(int a, int16_t v) {
    if (joystick) SDL_JoystickSetVirtualAxis(joystick, a, v);
  }
  void button(int b, bool down) {
    if (joystick) SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
  }
  void centre() {
    axis(kAileron, 0);
    axis(kElevator, 0);
    axis(kRudder, 0);
  }
};

struct Run {
  Stick stick;
  std::optional<std::string> wave;
  std::map<std::string, uint64_t> marks;  // the recording's frame at each mark
  std::vector<std::string> errors;
  std::chrono::steady_clock::time_point started;
  uint32_t lastMs = 0;
} run;

Aircraft* player() { return Aircraft::getPlayerAircraft(); }

void expect(bool held, const std::string& what) {
  if (!held) run.errors.push_back(what);
}

void mark(const std::string& name) {
  if (run.wave) run.marks[name] = recordedFrames(*run.wave);
}

// Puts the aircraft a little above the ground, diving steeply: it must
// crash within a second, with the view (and the listener) riding with it.
void flyIntoTheGround() {
  Aircraft* a = player();
  if (!a) return;
  Point3F at = *a->getPosition();
  at.z = aircraft::groundHeight(at) + 8.0f;
  a->ctlSetPosition(at);
  const aircraft::FMState& s = a->getFlightModel()->state();
  a->ctlSetOrientation(s.heading, -40.0f, 0.0f);
}

// Whether any of the player's guns is firing.
bool gunsFire() {
  const aircraft::WeaponStations* stations = player()->getArmament();
  if (!stations) return false;
  for (const auto& gun : stations->guns())
    if (gun->isFiring()) return true;
  return false;
}

struct Step {
  uint32_t atMs;
  std::function<void()> act;
};

// What happens when; a check looks at the aircraft a few frames after the
// stick has moved.
const std::vector<Step>& timetable() {
  static const std::vector<Step> steps = {
      {1000,
       [] {
         mark("idle");
         run.stick.axis(kAileron, kFull);
       }},
      {1400,
       [] {
         expect(player()->getAileron() > 90,
                "full right stick gave aileron " + std::to_string(player()->getAileron()));
         run.stick.centre();
         run.stick.axis(kElevator, kFull);
       }},
      {1800,
       [] {
         expect(player()->getElevator() > 90,
                "the stick pulled back gave elevator " + std::to_string(player()->getElevator()));
         expect(std::fabs(player()->getAileron()) < 5,
                "the stick centred left aileron " + std::to_string(player()->getAileron()));
         run.stick.centre();
         run.stick.axis(kRudder, kLow);
       }},
      {2200,
       [] {
         expect(player()->getRudder() < -90,
                "full left rudder gave rudder " + std::to_string(player()->getRudder()));
         expect(player()->getThrottle() > 15 && player()->getThrottle() < 35,
                "the throttle a quarter open gave throttle " +
                    std::to_string(player()->getThrottle()));
         run.stick.centre();
       }},
      {2600, [] { run.stick.detach(); }},
      // Pulled out, the stick leaves the aircraft as it was.
      {3000,
       [] {
         expect(std::fabs(player()->getRudder()) < 5 && player()->getThrottle() > 15,
                "with the stick pulled out, the controls moved");
         expect(run.stick.attach(), "the stick could not be put back");
         run.stick.axis(kThrottle, kQuarterThrottle);
         run.stick.axis(kAileron, kLow);
       }},
      {3500,
       [] {
         expect(player()->getAileron() < -90, "the stick put back, full left gave aileron " +
                                                  std::to_string(player()->getAileron()));
         run.stick.centre();
       }},
      {4000,
       [] {
         mark("full");
         run.stick.axis(kThrottle, kLow);
       }},
      {4500,
       [] {
         expect(player()->getThrottle() > 99,
                "the throttle pushed open gave " + std::to_string(player()->getThrottle()));
       }},
      {8000,
       [] {
         mark("guns");
         run.stick.button(kGuns, true);
       }},
      {8300, [] { expect(gunsFire(), "the trigger held fired no guns"); }},
      {10000,
       [] {
         mark("gunsEnd");
         run.stick.button(kGuns, false);
       }},
      {10300,
       [] { expect(player()->getTriggerWord() == 0, "the trigger let go, the guns fire on"); }},
      // The key script switches the engine off at 11 s.
      {11500,
       [] {
         expect(!player()->isEngineRunning(), "the engine runs on after its key");
         mark("off");
       }},
      {14000,
       [] {
         mark("dive");
         flyIntoTheGround();
       }},
      {16500,
       [] { expect(player()->hasCrashed(), "the aircraft flown into the ground did not crash"); }},
  };
  return steps;
}

void flightEntered() {
  run.wave = recordedWavePath();
  run.started = std::chrono::steady_clock::now();
  if (Aircraft* a = player()) a->setAutopilot(aircraft::kAutopilotOff);
  expect(run.stick.attach(), std::string("no virtual stick: ") + SDL_GetError());
  run.stick.axis(kThrottle, kQuarterThrottle);
}

void afterFrame(uint32_t runMs) {
  // A real flight's pace: the recording runs by the clock.
  std::this_thread::sleep_until(run.started + std::chrono::milliseconds(runMs));
  if (!player()) return;
  for (const Step& step : timetable())
    if (step.atMs > run.lastMs && step.atMs <= runMs) step.act();
  // The moment it hits the ground.
  if (player()->hasCrashed() && !run.marks.count("crash")) mark("crash");
  run.lastMs = runMs;
  // As the program's message loop does between frames: the joystick is read.
  inputPoll();
}

bool flightEnding(std::string& error) {
  run.stick.detach();
  if (run.errors.empty()) return true;
  for (const std::string& e : run.errors) error += (error.empty() ? "" : "; ") + e;
  return false;
}

// How long a crash is listened to, from the moment the aircraft hits the
// ground.
constexpr double kCrashSeconds = 0.6;

// The stretch between two marks, less its first `settle` seconds.
Listening stretch(const Recording& r, const char* from, const char* to, double settle) {
  return listen(r, run.marks[from] + uint64_t(settle * r.rate), run.marks[to]);
}

void tell(const char* what, const Listening& l) {
  std::printf("sound: %-28s %6.1f dB, peak %.3f, repeats at %5.1f Hz (likeness %.2f)\n", what,
              l.rmsDb, l.peak, l.pitchHz, l.periodic);
}

// The recording, once the sound device has closed and the file is whole.
bool flightDone(std::string& error) {
  if (!run.wave) return true;
  Recording r;
  if (!readRecording(*run.wave, r, error)) return false;
  const Listening idle = stretch(r, "idle", "full", 0.5);
  const Listening full = stretch(r, "full", "guns", 1.5);
  const Listening guns = stretch(r, "guns", "gunsEnd", 0.3);
  const Listening off = stretch(r, "off", "dive", 0.5);
  const uint64_t crashed = run.marks["crash"];
  const Listening crash = listen(r, crashed - std::min<uint64_t>(crashed, r.rate / 10),
                                 crashed + uint64_t(r.rate * kCrashSeconds));
  tell("the engine at a quarter", idle);
  tell("the engine at full throttle", full);
  tell("the guns", guns);
  tell("the engine switched off", off);
  tell("the crash", crash);
  std::printf("sound: peak %.3f of full scale, %llu samples clipped\n", r.peak,
              static_cast<unsigned long long>(r.clipped));
  std::vector<std::string> misses;
  auto need = [&](bool held, const std::string& what) {
    if (!held) misses.push_back(what);
  };
  need(idle.rmsDb > off.rmsDb + 3 && idle.periodic > 0.4, "the engine is not heard");
  need(full.rmsDb > idle.rmsDb + 3, "the engine grows no louder with the throttle");
  // The engine's own sound: less what sounds on once it is off.
  auto between = [&](const char* from, double settle, const char* to) {
    return Stretch{run.marks[from] + uint64_t(settle * r.rate), run.marks[to]};
  };
  const double rise = pitchRatio(r, between("idle", 2.0, "full"), between("full", 2.0, "guns"),
                                 between("off", 0.5, "dive"));
  std::printf("sound: the engine's pitch at full throttle is %.2f times that at a quarter\n", rise);
  need(rise > 1.1, "the engine's pitch does not rise with the throttle");
  need(off.rmsDb < full.rmsDb - 6, "the engine is heard after it was switched off");
  need(guns.rmsDb > full.rmsDb + 3, "the guns are not heard above the engine");
  need(crash.peak > full.peak && crash.rmsDb > full.rmsDb,
       "the crash is not heard above the engine");
  need(r.clipped == 0, "the mix clips");
  for (const std::string& m : misses) error += (error.empty() ? "" : "; ") + m;
  return misses.empty();
}

const bool installed = [] {
  RunnerHooks& hooks = runnerHooks();
  hooks.flightEntered = flightEntered;
  hooks.afterFrame = afterFrame;
  hooks.flightEnding = flightEnding;
  hooks.flightDone = flightDone;
  return true;
}();

}  // namespace
