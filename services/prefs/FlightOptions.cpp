#include "services/prefs/FlightOptions.h"

namespace prefs {

namespace {
FlightOptions current;
}

const FlightOptions& flightOptions() { return current; }
void setFlightOptions(const FlightOptions& options) { current = options; }
void clearFlightOptions() { current = FlightOptions{}; }

}  // namespace prefs
