#include "Core/code/LZHCoder.h"

#include <algorithm>

#include "Core/code/StreamIO.h"

namespace {

// The position prefix code: symbol 0 has 3 bits, 1-3 4 bits, 4-11 5 bits,
// 12-23 6 bits, 24-47 7 bits and 48-63 8 bits, assigned in increasing order
// from all zero bits. Encoder: length and left-aligned code byte per symbol;
// decoder: symbol and length per byte value.
struct PositionTables {
  uint8_t encodeLength[64];
  uint8_t encodeCode[64];
  uint8_t decodeSymbol[256];
  uint8_t decodeLength[256];

  PositionTables() {
    unsigned code = 0;
    for (unsigned symbol = 0; symbol < 64; ++symbol) {
      unsigned length = symbol < 1    ? 3
                        : symbol < 4  ? 4
                        : symbol < 12 ? 5
                        : symbol < 24 ? 6
                        : symbol < 48 ? 7
                                      : 8;
      encodeLength[symbol] = uint8_t(length);
      encodeCode[symbol] = uint8_t(code);
      unsigned span = 1u << (8 - length);
      for (unsigned byte = code; byte < code + span; ++byte) {
        decodeSymbol[byte] = uint8_t(symbol);
        decodeLength[byte] = uint8_t(length);
      }
      code += span;
    }
  }
};

const PositionTables kPositionTables;

}  // namespace

void LZHCoder::start() {
  for (int i = 0; i < kSymbols; ++i) {
    freq_[i] = 1;
    son_[i] = uint16_t(i + kTableSize);
    parent_[i + kTableSize] = uint16_t(i);
  }
  for (int i = 0, j = kSymbols; j <= kRoot; i += 2, ++j) {
    freq_[j] = uint16_t(freq_[i] + freq_[i + 1]);
    son_[j] = uint16_t(i);
    parent_[i] = parent_[i + 1] = uint16_t(j);
  }
  freq_[kTableSize] = 0xFFFF;
  parent_[kRoot] = 0;
  getBuffer_ = 0;
  getLength_ = 0;
  putBuffer_ = 0;
  putLength_ = 0;
  inputExhausted_ = false;
  outputFailed_ = false;
  outputCount_ = 0;
}

// Collects the leaves with their frequencies halved (rounded up) and builds
// the tree again from them.
void LZHCoder::rebuild() {
  int j = 0;
  for (int i = 0; i < kTableSize; ++i) {
    if (son_[i] >= kTableSize) {
      freq_[j] = uint16_t((freq_[i] + 1) / 2);
      son_[j] = son_[i];
      ++j;
    }
  }
  for (int i = 0, j2 = kSymbols; j2 < kTableSize; i += 2, ++j2) {
    unsigned f = unsigned(freq_[i]) + freq_[i + 1];
    freq_[j2] = uint16_t(f);
    int k = j2 - 1;
    while (f < freq_[k]) {
      --k;
    }
    ++k;
    std::copy_backward(freq_ + k, freq_ + j2, freq_ + j2 + 1);
    freq_[k] = uint16_t(f);
    std::copy_backward(son_ + k, son_ + j2, son_ + j2 + 1);
    son_[k] = uint16_t(i);
  }
  for (int i = 0; i < kTableSize; ++i) {
    unsigned k = son_[i];
    if (k >= unsigned(kTableSize)) {
      parent_[k] = uint16_t(i);
    } else {
      parent_[k] = parent_[k + 1] = uint16_t(i);
    }
  }
}

void LZHCoder::update(unsigned symbol) {
  if (freq_[kRoot] == kMaxFrequency) {
    rebuild();
  }
  unsigned c = parent_[symbol + kTableSize];
  do {
    unsigned k = ++freq_[c];
    unsigned l = c + 1;
    if (k > freq_[l]) {
      while (k > freq_[++l]) {}
      --l;
      freq_[c] = freq_[l];
      freq_[l] = uint16_t(k);

      unsigned i = son_[c];
      parent_[i] = uint16_t(l);
      if (i < unsigned(kTableSize)) {
        parent_[i + 1] = uint16_t(l);
      }
      unsigned j = son_[l];
      son_[l] = uint16_t(i);
      parent_[j] = uint16_t(c);
      if (j < unsigned(kTableSize)) {
        parent_[j + 1] = uint16_t(c);
      }
      son_[c] = uint16_t(j);
      c = l;
    }
    c = parent_[c];
  } while (c != 0);
}

bool LZHCoder::flushOutput() {
  if (outputCount_ != 0) {
    if (stream_ == nullptr || !stream_->write(outputCount_, output_) ||
        stream_->getStatus() != StreamIO::Ready) {
      outputFailed_ = true;
    }
    outputCount_ = 0;
  }
  return !outputFailed_;
}

void LZHCoder::putByte(uint8_t value) {
  output_[outputCount_++] = value;
  if (outputCount_ == sizeof output_) {
    flushOutput();
  }
}

void LZHCoder::putCode(int length, unsigned code) {
  putBuffer_ = uint16_t(putBuffer_ | (code >> putLength_));
  putLength_ = uint8_t(putLength_ + length);
  if (putLength_ >= 8) {
    putByte(uint8_t(putBuffer_ >> 8));
    putLength_ = uint8_t(putLength_ - 8);
    if (putLength_ >= 8) {
      putByte(uint8_t(putBuffer_));
      putLength_ = uint8_t(putLength_ - 8);
      putBuffer_ = uint16_t(code << (length - putLength_));
    } else {
      putBuffer_ = uint16_t(putBuffer_ << 8);
    }
  }
}

void LZHCoder::encodeChar(unsigned symbol) {
  // The path from the leaf to the root, one bit per level; an odd node is
  // the bigger brother. Paths longer than 16 bits (possible with skewed
  // frequencies) are sent in 16-bit pieces instead of losing their top bits.
  uint8_t bits[kTableSize];
  int depth = 0;
  unsigned k = parent_[symbol + kTableSize];
  do {
    bits[depth++] = uint8_t(k & 1);
    k = parent_[k];
  } while (k != unsigned(kRoot));
  while (depth > 0) {
    int length = depth > 16 ? 16 : depth;
    unsigned code = 0;
    for (int n = 0; n < length; ++n) {
      code |= unsigned(bits[--depth]) << (15 - n);
    }
    putCode(length, code);
  }
  update(symbol);
}

int LZHCoder::codeLength(unsigned symbol) const {
  int depth = 0;
  for (unsigned k = parent_[symbol + kTableSize]; k != unsigned(kRoot); k = parent_[k]) {
    ++depth;
  }
  return depth + 1;
}

void LZHCoder::encodePosition(unsigned position) {
  unsigned upper = position >> 6;
  putCode(kPositionTables.encodeLength[upper], unsigned(kPositionTables.encodeCode[upper]) << 8);
  putCode(6, (position & 0x3F) << 10);
}

void LZHCoder::encodeEnd() {
  if (putLength_ != 0) {
    putByte(uint8_t(putBuffer_ >> 8));
  }
  putByte(0x00);
  putBuffer_ = 0;
  putLength_ = 0;
  flushOutput();
}

void LZHCoder::fillInput() {
  while (getLength_ <= 8) {
    uint8_t byte = 0;
    if (stream_ == nullptr || !stream_->read(1, &byte)) {
      byte = 0;
      inputExhausted_ = true;
    }
    getBuffer_ = uint16_t(getBuffer_ | (unsigned(byte) << (8 - getLength_)));
    getLength_ = uint8_t(getLength_ + 8);
  }
}

unsigned LZHCoder::getBit() {
  fillInput();
  unsigned bit = getBuffer_ >> 15;
  getBuffer_ = uint16_t(getBuffer_ << 1);
  --getLength_;
  return bit;
}

unsigned LZHCoder::getByte() {
  fillInput();
  unsigned byte = getBuffer_ >> 8;
  getBuffer_ = uint16_t(getBuffer_ << 8);
  getLength_ = uint8_t(getLength_ - 8);
  return byte;
}

unsigned LZHCoder::decodeChar() {
  unsigned c = son_[kRoot];
  while (c < unsigned(kTableSize)) {
    c += getBit();
    c = son_[c];
  }
  c -= kTableSize;
  update(c);
  return c;
}

unsigned LZHCoder::decodePosition() {
  unsigned i = getByte();
  unsigned upper = unsigned(kPositionTables.decodeSymbol[i]) << 6;
  unsigned more = kPositionTables.decodeLength[i] - 2u;
  while (more-- != 0) {
    i = (i << 1) + getBit();
  }
  return upper | (i & 0x3F);
}
