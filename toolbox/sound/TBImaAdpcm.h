#pragma once
// IMA (DVI) ADPCM as the toolkit stores it in "TBW1" waves: one continuous
// stream of 4-bit codes, two to a byte with the low nibble first, one code
// per output sample and no block headers; the state starts at predictor 0,
// step 7, step index 0 and runs on across calls, so a stream can be decoded
// chunk by chunk.

#include <cstdint>

struct TBAdpcmState {
  const uint8_t* source = nullptr;
  uint8_t* destination = nullptr;
  uint32_t compressedBytes = 0;  // codes still readable from source
  uint32_t decompressedBytes = 0;
  uint32_t sampleCounter = 0;  // its parity picks the nibble of heldByte
  int32_t predictor = 0;
  int32_t lastDifference = 0;
  uint8_t heldByte = 0;
  uint16_t code = 0;
  uint16_t step = 7;
  uint16_t stepIndex = 0;
  uint16_t bitsPerSample = 16;  // of the output: 16 signed or 8 unsigned

  // Back to the start of a stream (a loop restarting the data).
  void Restart();
};

// Writes `bytes` output bytes (bytes / 2 samples at 16 bits, bytes samples
// at 8) from the state's source to its destination and advances both. When
// the source runs out the rest is silence. Returns bytes.
uint32_t TBImaAdpcmDecode(TBAdpcmState* state, uint32_t bytes);

// The encoder for the same stream: `samples` 16-bit samples into
// (samples + 1) / 2 code bytes, the last high nibble 0 for an odd count.
// The state's predictor, step index and nibble position carry on as the
// decoder's do; source and destination are not used.
void TBImaAdpcmEncode(TBAdpcmState* state, const int16_t* samples, uint32_t count, uint8_t* codes);
