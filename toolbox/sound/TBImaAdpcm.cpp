#include "toolbox/sound/TBImaAdpcm.h"

#include <algorithm>

namespace {

// The standard IMA step sizes, 7 to 32,767.
constexpr int16_t kStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int8_t kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
constexpr int kLastStepIndex = 88;

// One code into the state: the new predictor, index and step.
void applyCode(TBAdpcmState& state, uint16_t code) {
  const int32_t step = state.step;
  int32_t difference = step >> 3;
  if (code & 4) difference += step;
  if (code & 2) difference += step >> 1;
  if (code & 1) difference += step >> 2;
  if (code & 8) difference = -difference;
  state.lastDifference = difference;
  state.predictor = std::clamp(state.predictor + difference, -32768, 32767);
  state.code = code;
  state.stepIndex = uint16_t(std::clamp(state.stepIndex + kIndexTable[code], 0, kLastStepIndex));
  state.step = uint16_t(kStepTable[state.stepIndex]);
}

}  // namespace

void TBAdpcmState::Restart() {
  predictor = 0;
  lastDifference = 0;
  step = 7;
  stepIndex = 0;
  sampleCounter = 0;
}

uint32_t TBImaAdpcmDecode(TBAdpcmState* state, uint32_t bytes) {
  const bool eightBit = state->bitsPerSample == 8;
  const uint32_t samples = eightBit ? bytes : bytes / 2;
  uint8_t* out = state->destination;
  for (uint32_t i = 0; i < samples; ++i) {
    const bool lowNibble = (state->sampleCounter & 1) == 0;
    if (lowNibble) {
      if (state->compressedBytes == 0) {
        // The codes ran out: the rest of the request is silence.
        const uint32_t rest = (samples - i) * (eightBit ? 1 : 2);
        std::fill_n(out, rest, eightBit ? uint8_t(0x80) : uint8_t(0));
        out += rest;
        break;
      }
      state->heldByte = *state->source++;
      --state->compressedBytes;
    }
    applyCode(*state, lowNibble ? (state->heldByte & 15) : (state->heldByte >> 4));
    ++state->sampleCounter;
    if (eightBit) {
      *out++ = uint8_t((state->predictor >> 8) ^ 0x80);
    } else {
      const uint16_t sample = uint16_t(int16_t(state->predictor));
      *out++ = uint8_t(sample);
      *out++ = uint8_t(sample >> 8);
    }
  }
  state->destination = out;
  state->decompressedBytes += samples * (eightBit ? 1 : 2);
  return bytes;
}

void TBImaAdpcmEncode(TBAdpcmState* state, const int16_t* samples, uint32_t count, uint8_t* codes) {
  for (uint32_t i = 0; i < count; ++i) {
    // The code whose difference comes closest to the sample, chosen bit by
    // bit as the decoder adds them up.
    int32_t delta = int32_t(samples[i]) - state->predictor;
    uint16_t code = 0;
    if (delta < 0) {
      code = 8;
      delta = -delta;
    }
    int32_t step = state->step;
    if (delta >= step) {
      code |= 4;
      delta -= step;
    }
    step >>= 1;
    if (delta >= step) {
      code |= 2;
      delta -= step;
    }
    step >>= 1;
    if (delta >= step) code |= 1;
    applyCode(*state, code);
    if ((state->sampleCounter & 1) == 0) {
      *codes = uint8_t(code);
    } else {
      *codes++ |= uint8_t(code << 4);
    }
    ++state->sampleCounter;
  }
}
