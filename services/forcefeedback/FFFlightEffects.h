#pragma once
// The force-feedback joystick of the flights and the seven effects a flight
// uses (jolts, buffeting, stick loading). The joystick is made the first
// time a flight starts with force feedback on and lives until the program
// ends (ffShutdown); each flight makes its seven effects and releases them
// when it ends.

#include <functional>
#include <memory>

#include "services/forcefeedback/FFJoystick.h"

inline constexpr int kFFFlightEffects = 7;

// How the joystick is opened (empty: the platform's first force-feedback joystick).
void ffSetDeviceOpener(std::function<std::unique_ptr<plat::HapticDevice>()> opener);

FFSidewinder* ffJoystick();  // null until made, and without a joystick
// Makes the joystick when there is none yet, then the seven effects (an
// effect the device refuses stays null). False without a joystick.
bool ffCreateFlightEffects();
FFEffect* ffFlightEffect(int n);  // 0 to 6
// Stops the second, fifth and sixth effects, stops everything, resets the
// spring, releases and deletes the seven; the joystick stays.
void ffReleaseFlightEffects();
void ffShutdown();  // the joystick goes too
