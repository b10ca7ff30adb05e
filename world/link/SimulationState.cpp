#include "world/link/SimulationState.h"

namespace {
uint32_t state = kPreSimStart;
}

uint32_t preSimState() { return state; }
void setPreSimState(uint32_t s) { state = s; }
