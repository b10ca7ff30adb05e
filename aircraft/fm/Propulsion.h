#pragma once
// The propulsion of one aircraft: up to six engines, each driving a
// constant-speed propeller. It sums their thrust (along the forward axis)
// and moments for the flight model and gives the slipstream factor the tail
// surfaces see.

#include <memory>

#include "Core/code/Point.h"
#include "aircraft/fm/Engine.h"
#include "aircraft/fm/FMParameters.h"
#include "aircraft/fm/Propeller.h"

namespace aircraft {

struct FMState;

class FMUlmaraPropulsion {
 public:
  explicit FMUlmaraPropulsion(const FMParameters& p);

  // Engines at their reference speed when running, else stopped (10 rpm);
  // the engines and the propellers both take `damage` (percent).
  void reset(bool running, float damage);
  void step(FMState& state, float density, float dt, bool player);

  const Point3F& getForce() const { return force_; }
  const Point3F& getMoment() const { return moment_; }  // x pitch, y roll, z yaw
  float getSlipstreamFactor() const { return slipstream_; }
  int getEngineCount() const { return engineCount_; }
  FMEngine& engine(int i) { return *engines_[i]; }
  FMConstantSpeedPropeller& propeller(int i) { return *propellers_[i]; }

 private:
  float slipstreamFactor(const FMState& state, float thrust, float density) const;

  int engineCount_;
  EngineArms arms_[kMaxEngines];
  float reduction_;
  std::unique_ptr<FMConstantSpeedPropeller> propellers_[kMaxEngines];
  std::unique_ptr<FMEngine> engines_[kMaxEngines];
  Point3F force_{0.0f, 0.0f, 0.0f};
  Point3F moment_{0.0f, 0.0f, 0.0f};
  float slipstream_ = 1.0f;
};

}  // namespace aircraft
