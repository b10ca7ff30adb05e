#include "aircraft/fm/FlightMessages.h"

namespace aircraft {
namespace {
FlightMessageSink* messageSink = nullptr;
}

bool isFlyingWarning(uint32_t message) {
  switch (message) {
    case kMessageEngineHot:
    case kMessageGearFlapOverspeed:
    case kMessageEngineOverRev:
    case kMessageStructuralOverspeed: return true;
    default: return false;
  }
}

void setFlightMessageSink(FlightMessageSink* sink) { messageSink = sink; }

void showFlightMessage(int message) {
  if (messageSink) messageSink->show(message);
}

void warnPlayer(bool player, SimTimer& timer, float periodSeconds, int message) {
  if (!player || !timer.isExpired()) return;
  showFlightMessage(message);
  timer.arm(periodSeconds);
}

}  // namespace aircraft
