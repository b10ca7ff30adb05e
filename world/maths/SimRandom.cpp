#include "world/maths/SimRandom.h"

#include "services/frame/GameGlobals.h"

namespace {

float gameRandom() { return gameGlobals().random(); }

SimRandom::Source source = gameRandom;

}  // namespace

float SimRandom::getRange(float lo, float hi) { return source() * (hi - lo) + lo; }

int SimRandom::getInt(int lower, int upper) {
  return int(source() * float(upper - lower + 1) + float(lower));
}

void SimRandom::setSource(Source newSource) { source = newSource ? newSource : gameRandom; }
