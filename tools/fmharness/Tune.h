#pragma once
// Tunes a type's drag coefficients until it flies its figures: the zero-lift
// drag for the top speed, the induced drag for the climb.

#include <memory>

#include "aircraft/fm/FMAircraft.h"
#include "tools/fmharness/Derive.h"
#include "tools/fmharness/Figures.h"

namespace fmharness {

void tuneModel(const TypeFigures& figures, TypeModel* model);

// A model's flight model, for the trials.
std::unique_ptr<aircraft::FMAircraft> modelAircraft(const void* model);

// Restarts the harness's random draws, so every trial is reproducible.
void seedDraws();

}  // namespace fmharness
