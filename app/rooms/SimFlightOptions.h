#pragma once
// The Fly Now screen's toggles and skill, as the transfer block brings them,
// for the flight about to start: a Fly Now flight takes its own, any other
// flight the defaults.

#include "services/prefs/FlightOptions.h"

struct TransData;

prefs::FlightOptions flightOptionsOf(const TransData& trans);
