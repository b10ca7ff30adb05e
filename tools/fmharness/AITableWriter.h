#pragma once
// The AI table's source (data/aircraft/apinfo.csv) written from the flight
// model: each type's top speed, climb pitch and stall flown by the trials in
// the heights of the AI's bands, and the speed-bin ratings from them.

#include <string>
#include <vector>

#include "tools/fmharness/Figures.h"
#include "tools/fmharness/Trials.h"

namespace fmharness {

// False with a message when the file cannot be written. `context(type)`
// gives the factory's context for a type.
bool writeAiTable(const std::string& path, const std::vector<TypeFigures>& figures,
                  Trials::Factory factory, const void* (*context)(int type), std::string* error);

}  // namespace fmharness
