#include "toolbox/random/TBRandom.h"

#include <algorithm>

// Any 16-bit values serve; these are fixed so that generated campaigns and
// missions can be reproduced.
const uint32_t TBRandom::kSeedTable[kStateWords] = {
    0x8297, 0xA190, 0x3994, 0xD62D, 0x4BF8, 0xA313, 0xC0EC, 0x2022, 0xFAF6, 0xDD85, 0xB40D, 0xC383,
    0x2B9A, 0xDC91, 0x086E, 0xABF7, 0x20D6, 0x7942, 0xC4FB, 0xDB82, 0xE125, 0x7094, 0xCB12, 0x1956,
    0xB1A7, 0xAD72, 0x6A20, 0xC78E, 0xF387, 0x21C8, 0xFBF0, 0xE09F, 0x35AD, 0x2B1E, 0x584B, 0xF3C1,
    0xFD9A, 0xD61C, 0x078D, 0xD36B, 0x3B8C, 0xEB39, 0x4FE5, 0xFA46, 0x1013, 0x91FC, 0xBA10, 0x5DA6,
    0xCB64, 0x5FCC, 0x8FC9, 0xA224, 0xE484, 0x6297, 0x2A1B, 0x876E,
};

uint32_t TBRandom::state_[kStateWords] = {};
int TBRandom::i_ = -1;
int TBRandom::j_ = -1;

void TBRandom::Reset() {
  i_ = 24;
  std::copy(kSeedTable, kSeedTable + kStateWords, state_);
  j_ = 55;
}

uint16_t TBRandom::Next() {
  if (i_ < 0 || j_ < 0) Reset();
  state_[j_] += state_[i_];
  const uint16_t result = uint16_t(state_[j_]);
  j_ = (j_ + 1) % kStateWords;
  i_ = (i_ + 1) % kStateWords;
  return result;
}

void TBRandom::Seed(int n) {
  const int count = n % 10000;
  for (int k = 0; k < count; ++k) Next();
}
