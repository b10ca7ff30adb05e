#pragma once
// The message loop and its idle pass, which drive the whole program on the
// main thread.

#include <cstdint>

// Takes one message at a time and dispatches it (the developer dialog sees
// it first); with none waiting, polls the input devices and runs one idle
// pass. Ends on the quit message and returns its code; returns -1 when
// `idleLimit` idle passes ran first (tests).
int runMessageLoop(uint32_t idleLimit = UINT32_MAX);

// One idle pass: pending room switches or one room step, the resource
// cache's purge, then, outside the simulation room, a pending help request
// (which cancels a pending display reset) or a pending display reset.
void syIdle();
