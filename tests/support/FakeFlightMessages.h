#pragma once
// The aircraft's overlay messages caught for a test: every message shown, in
// order. While it lives it is the aircraft's message sink.

#include "aircraft/fm/FlightMessages.h"

#include <vector>

namespace testsupport {

class FakeFlightMessages final : public aircraft::FlightMessageSink {
 public:
  FakeFlightMessages() { aircraft::setFlightMessageSink(this); }
  ~FakeFlightMessages() override { aircraft::setFlightMessageSink(nullptr); }
  FakeFlightMessages(const FakeFlightMessages&) = delete;
  FakeFlightMessages& operator=(const FakeFlightMessages&) = delete;

  void show(int message) override { shown.push_back(message); }

  std::vector<int> shown;
};

}  // namespace testsupport
