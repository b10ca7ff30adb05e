#include "aircraft/fm/FlightMessages.h"

namespace aircraft {
namespace {
FlightMessageSink messageSink = nullptr;
}

void setFlightMessageSink(FlightMessageSink sink) { messageSink = sink; }

void showFlightMessage(int message) {
  if (messageSink) messageSink(message);
}

void warnPlayer(bool player, SimTimer& timer, float periodSeconds, int message) {
  if (!player || !timer.isExpired()) return;
  showFlightMessage(message);
  timer.arm(periodSeconds);
}

}  // namespace aircraft
