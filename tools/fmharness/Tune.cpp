#include "tools/fmharness/Tune.h"

#include <cmath>
#include <cstdint>

#include "aircraft/fm/Aerodynamics.h"
#include "tools/fmharness/Trials.h"
#include "world/maths/SimRandom.h"

namespace fmharness {
namespace {

uint32_t drawState = 1;

float nextDraw() {
  drawState = drawState * 1664525u + 1013904223u;
  return float(drawState >> 8) * (1.0f / 16777216.0f);
}

// The value in [lo, hi] (searched on a log scale) that makes `measure`
// meet `target`, where `measure` falls as the value grows.
template <typename Measure>
float searchFalling(float lo, float hi, float target, Measure measure) {
  for (int i = 0; i < 22; ++i) {
    const float mid = std::sqrt(lo * hi);
    const float got = measure(mid);
    if (got > target) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return std::sqrt(lo * hi);
}

}  // namespace

void seedDraws() {
  drawState = 1;
  SimRandom::setSource(nextDraw);
}

std::unique_ptr<aircraft::FMAircraft> modelAircraft(const void* context) {
  const auto* model = static_cast<const TypeModel*>(context);
  return aircraft::FMAircraft::createFrom(model->parameters, model->coefficients, 0);
}

void tuneModel(const TypeFigures& t, TypeModel* m) {
  aircraft::FMCTable& c = m->coefficients;
  const Trials trials(modelAircraft, m);
  const float altitude = t.topAltitude.known ? t.topAltitude.middle() : 0.0f;
  const float top = t.topSpeed.middle();
  const float induced = c.at(aircraft::kInducedDrag);
  for (int round = 0; round < 3; ++round) {
    if (t.climb.known) {
      float bestMph = 0.0f;
      c.set(aircraft::kInducedDrag,
            searchFalling(0.1f * induced, 10.0f * induced, t.climb.middle(), [&](float k) {
              c.set(aircraft::kInducedDrag, k);
              seedDraws();
              return trials.initialClimb(top, &bestMph).value;
            }));
    } else if (t.climbHeight.known && t.climbMinutes.known) {
      // Time grows with the drag: search on its inverse. The climb speed is
      // found again for each drag, as the trial flies it.
      c.set(aircraft::kInducedDrag, searchFalling(0.1f * induced, 10.0f * induced,
                                                  1.0f / t.climbMinutes.middle(), [&](float k) {
                                                    c.set(aircraft::kInducedDrag, k);
                                                    float bestMph = 0.0f;
                                                    seedDraws();
                                                    trials.initialClimb(top, &bestMph);
                                                    seedDraws();
                                                    // A climb that never leaves the ground counts
                                                    // as the slowest.
                                                    const TrialResult r = trials.timeToHeight(
                                                        t.climbHeight.middle(), bestMph);
                                                    return r.value > 0.0f ? 1.0f / r.value : 0.0f;
                                                  }));
    }
    // The top speed last, so it is met whatever the climb could not be.
    c.set(aircraft::kZeroLiftDrag, searchFalling(0.003f, 0.2f, top, [&](float cd0) {
            c.set(aircraft::kZeroLiftDrag, cd0);
            seedDraws();
            return trials.topSpeed(altitude, top).value;
          }));
    if (!t.climb.known && !(t.climbHeight.known && t.climbMinutes.known)) break;
  }
  // What the mission planner reads of the climb: feet gained per metre flown
  // at the best climb.
  float bestMph = 0.0f;
  seedDraws();
  const TrialResult climb = trials.initialClimb(top, &bestMph);
  constexpr float kMetresPerMinutePerMph = 26.8224f;
  m->specs.climbFeetPerMetre =
      climb.ok && bestMph > 0.0f ? climb.value / (bestMph * kMetresPerMinutePerMph) : 0.0f;
}

}  // namespace fmharness
