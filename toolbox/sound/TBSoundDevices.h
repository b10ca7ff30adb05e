#pragma once
// The sound devices' creators, which TBSoundCreators starts with. Each
// takes a range that RangeIsFree has already checked and returns 1, or 0
// with the last error set (14 when the sound output, the synthesiser or
// the disc's folder cannot be opened).

#include <cstdint>
#include <memory>

#include "platform/MidiSynth.h"

int TBCreateWaveDevice(uint32_t first, int32_t count);
int TBCreateDirectDevice(uint32_t first, int32_t count, const char* library, int streaming);
int TBCreateDirectStreamDevice(uint32_t first, int32_t count);
int TBCreateMidiDevice(uint32_t first, int32_t count);
int TBCreateCDDevice(uint32_t first, int32_t count);

// True in tests that call TBSoundDeviceDirect::TimerCallback themselves:
// the refill timer then counts as running without a thread of its own.
extern bool TBSoundManualTimer;

// How the MIDI device gets its synthesiser (null: none, error 14); tests
// put a recording one here.
constexpr uint32_t kTBMidiRate = 44100;
extern std::unique_ptr<plat::MidiSynth> (*TBSoundOpenMidi)();

// The CD audio level word: left in the low 16 bits, right in the high.
extern uint32_t TBCDAuxLevels;
