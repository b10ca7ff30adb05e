#pragma once
// The sound devices' creators, which TBSoundCreators starts with. Each
// takes a range that RangeIsFree has already checked and returns 1, or 0
// with the last error set (14 when the sound output cannot be opened).

#include <cstdint>

int TBCreateWaveDevice(uint32_t first, int32_t count);
int TBCreateDirectDevice(uint32_t first, int32_t count, const char* library, int streaming);
int TBCreateDirectStreamDevice(uint32_t first, int32_t count);

// True in tests that call TBSoundDeviceDirect::TimerCallback themselves:
// the refill timer then counts as running without a thread of its own.
extern bool TBSoundManualTimer;
