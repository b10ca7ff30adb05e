#include "services/input/DVCorvaneJoystick.h"

#include "platform/Clock.h"
#include "platform/Ini.h"
#include "platform/KeyCodes.h"
#include "platform/KeyState.h"
#include "services/input/EventQueue.h"
#include "services/input/InputCodes.h"

namespace {

struct HatDirection {
  uint32_t pov;
  uint32_t code;
};

constexpr HatDirection kHatDirections[] = {
    {0, io::kHatUp},
    {4500, io::kHatUpRight},
    {9000, io::kHatRight},
    {13500, io::kHatDownRight},
    {18000, io::kHatDown},
    {22500, io::kHatDownLeft},
    {27000, io::kHatLeft},
    {31500, io::kHatUpLeft},
    {plat::kPovCentred, io::kHatCentred},
};

// Button bits shifted by a count that may reach the word's width.
uint32_t shifted(uint32_t bits, uint32_t by) { return by >= 32 ? 0 : bits << by; }

}  // namespace

DVCorvaneJoystick::DVCorvaneJoystick(InputEventQueue& queue, std::unique_ptr<JoystickReader> reader)
    : IODevice(queue), reader_(std::move(reader)) {
  if (!reader_) reader_ = std::make_unique<PlatformJoystickReader>();
  reset();
  rudderIsThirdAxis_ = plat::readIniInt(".\\gv2sim.ini", "Controls", "RudderIsThirdAxis", 0) != 0;
  read();
}

void DVCorvaneJoystick::reset() {
  for (int a = 0; a < kAxes; ++a) position_[a] = minimum_[a] = maximum_[a] = 0;
  count_ = reader_->count();
  if (count_ <= 0) {
    count_ = 0;
    return;
  }
  caps0_ = plat::JoystickCaps{};
  caps1_ = plat::JoystickCaps{};
  if (!reader_->caps(0, caps0_)) {
    count_ = 0;
    return;
  }
  auto takeRange = [&](int axis, const plat::JoystickCaps& caps, int from) {
    minimum_[axis] = caps.axisMin[from];
    maximum_[axis] = caps.axisMax[from];
  };
  takeRange(0, caps0_, 0);
  takeRange(1, caps0_, 1);
  if (caps0_.numAxes >= 3) takeRange(2, caps0_, 2);
  if (caps0_.numAxes > 3) takeRange(3, caps0_, 3);
  if (count_ > 1) {
    plat::JoystickReading reading;
    if (!reader_->read(1, reading) || !reader_->caps(1, caps1_)) {
      count_ = 1;
      return;
    }
    if (caps0_.numAxes < 3) takeRange(2, caps1_, 1);
    if (caps0_.numAxes < 4) takeRange(3, caps1_, 0);
  }
}

uint32_t DVCorvaneJoystick::read() {
  buttons_ = 0;
  // A stick plugged in after the flight started is taken up at once.
  if (count_ == 0 && reader_->count() > 0) reset();
  if (count_ == 0) return lastMask_;
  plat::JoystickReading reading;
  if (!reader_->read(0, reading)) {
    pov_ = plat::kPovCentred;
    return lastMask_ = 0;
  }
  if (caps0_.numButtons < 32 && reading.buttons >= (1u << caps0_.numButtons)) return lastMask_ = 0;
  buttons_ = reading.buttons;
  position_[0] = reading.axes[0];
  position_[1] = reading.axes[1];
  pov_ = reading.pov;
  uint32_t mask = 3;
  if (caps0_.numAxes > 2) {
    position_[2] = reading.axes[2];
    mask |= 4;
  }
  if (caps0_.numAxes > 3) {
    position_[3] = reading.axes[3];
    mask |= 8;
  }
  if (count_ >= 2) {
    plat::JoystickReading second;
    if (!reader_->read(1, second)) return lastMask_ = mask;
    if (second.pov == plat::kPovCentred) buttons_ |= shifted(second.buttons, caps0_.numButtons);
    if (!(mask & 4)) {
      position_[2] = second.axes[1];
      mask |= 4;
    }
    if (!(mask & 8)) {
      position_[3] = second.axes[0];
      mask |= 8;
    }
  }
  return lastMask_ = mask;
}

void DVCorvaneJoystick::Poll() {
  const uint32_t time = plat::tickMs();
  previousButtons_ = buttons_;
  const uint32_t mask = read();

  auto post = [&](uint32_t code, float value, uint32_t flags, uint32_t key = 0) {
    InputEvent event;
    event.code = code;
    event.time = time;
    event.flags = flags;
    event.value = value;
    event.key = key;
    queue_.post(event);
  };

  for (uint32_t axis = 0; axis < 4; ++axis) {
    if (!(mask & (1u << axis))) continue;
    const uint32_t range = maximum_[axis] - minimum_[axis];
    const float value =
        range == 0 ? 0.0f : static_cast<float>(position_[axis]) / static_cast<float>(range);
    uint32_t code = io::kJoystickAxis + axis;
    if (rudderIsThirdAxis_ && axis == 2) code = io::kJoystickAxis + 3;
    if (rudderIsThirdAxis_ && axis == 3) code = io::kJoystickAxis + 2;
    post(code, value, 0);
  }

  for (uint32_t button = 0; button < 8; ++button) {
    const uint32_t bit = 1u << button;
    const bool down = (buttons_ & bit) != 0;
    if ((buttons_ ^ previousButtons_) & bit) {
      if (down)
        post(io::kJoystickButton + button, 1.0f, io::kFlagPressed);
      else
        post(io::kJoystickButtonUp + button, 1.0f, io::kFlagReleased);
    } else if (down) {
      post(io::kJoystickButton + button, 1.0f, 0);
    }
  }

  const uint32_t pov = count_ == 0 ? plat::kPovCentred : pov_;
  if (pov != povSent_) {
    povSent_ = pov;
    for (const HatDirection& direction : kHatDirections) {
      if (direction.pov != pov) continue;
      uint32_t flags = io::kFlagReleased;
      if (plat::keyState(plat::vk::Control) < 0) flags |= io::kFlagCtrl;
      if (plat::keyState(plat::vk::Shift) < 0) flags |= io::kFlagShift;
      post(direction.code, 1.0f, flags, io::hatKeypadKey(direction.code));
    }
  }
}
