#pragma once
// A haptic device that records what is asked of it, for the force-feedback
// tests: live effects by id, what was started, stopped and destroyed, the
// actuators and the autocentre.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Haptic.h"

namespace testsupport {

using plat::HapticEffect;

struct HapticLog {
  std::map<int, HapticEffect> effects;  // live effects by id
  std::vector<int> destroyed, stopped, started;
  int nextId = 0;
  int stopAlls = 0;
  bool actuators = true;
  int autocenter = -1;
  bool refuse = false;
  bool closed = false;
};

class FakeHaptic final : public plat::HapticDevice {
 public:
  explicit FakeHaptic(std::shared_ptr<HapticLog> log) : log_(std::move(log)) {}
  ~FakeHaptic() override { log_->closed = true; }
  std::string name() const override { return "fake"; }
  bool supports(HapticEffect::Kind) const override { return true; }
  int createEffect(const HapticEffect& e) override {
    if (log_->refuse) return -1;
    log_->effects[log_->nextId] = e;
    return log_->nextId++;
  }
  bool updateEffect(int id, const HapticEffect& e) override {
    if (!log_->effects.count(id)) return false;
    log_->effects[id] = e;
    return true;
  }
  bool runEffect(int id, uint32_t) override {
    log_->started.push_back(id);
    return log_->effects.count(id) != 0;
  }
  bool stopEffect(int id) override {
    log_->stopped.push_back(id);
    return true;
  }
  void destroyEffect(int id) override {
    EXPECT_EQ(log_->effects.erase(id), 1u) << "effect " << id << " destroyed twice or never made";
    log_->destroyed.push_back(id);
  }
  bool isEffectPlaying(int) override { return false; }
  bool stopAll() override {
    ++log_->stopAlls;
    return true;
  }
  bool setActuators(bool on) override {
    log_->actuators = on;
    return true;
  }
  bool actuatorsOn() const override { return log_->actuators; }
  bool setAutocenter(int percent) override {
    log_->autocenter = percent;
    return true;
  }

 private:
  std::shared_ptr<HapticLog> log_;
};

}  // namespace testsupport
