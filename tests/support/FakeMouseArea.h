#pragma once
// The display's area for the mouse's tests: the area the test gives, or none
// (no display surface). While it lives it is the mouse's area source.

#include "services/input/DVMouse.h"

#include <optional>

namespace testsupport {

class FakeMouseArea final : public MouseAreaSource {
 public:
  explicit FakeMouseArea(MouseArea given) : area(given) { ioSetMouseAreaSource(this); }
  ~FakeMouseArea() override { ioSetMouseAreaSource(nullptr); }
  FakeMouseArea(const FakeMouseArea&) = delete;
  FakeMouseArea& operator=(const FakeMouseArea&) = delete;

  bool mouseArea(MouseArea& out) override {
    if (!area) return false;
    out = *area;
    return true;
  }

  std::optional<MouseArea> area;  // none: no display surface
};

}  // namespace testsupport
