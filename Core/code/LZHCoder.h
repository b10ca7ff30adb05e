#pragma once
// The adaptive Huffman coder of LZHUF: 314 symbols (256 literal bytes and the
// match lengths 3 to 60), rebuilt with halved frequencies when the root's
// frequency reaches 0x8000, and the fixed prefix code of the upper 6 bits of
// a match position. Bits go most significant first.

#include <cstdint>

class StreamIO;

class LZHCoder {
 public:
  static constexpr int kWindowSize = 4096;  // N
  static constexpr int kLookAhead = 60;     // F
  static constexpr int kThreshold = 2;
  static constexpr int kSymbols = 256 - kThreshold + kLookAhead;  // 314
  static constexpr int kTableSize = kSymbols * 2 - 1;             // 627
  static constexpr int kRoot = kTableSize - 1;                    // 626
  static constexpr unsigned kMaxFrequency = 0x8000;

  explicit LZHCoder(StreamIO* stream = nullptr) : stream_(stream) {}

  void setStream(StreamIO* stream) { stream_ = stream; }
  void start();  // the initial tree; both bit buffers empty

  void encodeChar(unsigned symbol);
  void encodePosition(unsigned position);
  // Writes a partly filled byte, then the closing 0x00.
  void encodeEnd();
  // Output bytes are collected and handed to the stream in pieces.
  bool flushOutput();
  bool outputFailed() const { return outputFailed_; }

  unsigned decodeChar();
  unsigned decodePosition();
  // True once a byte could not be read (missing bytes are read as 0x00).
  bool inputExhausted() const { return inputExhausted_; }

  uint16_t frequency(int node) const { return freq_[node]; }
  int codeLength(unsigned symbol) const;  // bits of the symbol's code now

 private:
  void putCode(int length, unsigned code);  // code left-aligned in 16 bits
  void putByte(uint8_t value);
  void fillInput();
  unsigned getBit();
  unsigned getByte();
  void update(unsigned symbol);
  void rebuild();

  StreamIO* stream_;
  uint16_t freq_[kTableSize + 1];
  uint16_t parent_[kTableSize + kSymbols];  // node parents, then leaf parents
  uint16_t son_[kTableSize];
  uint16_t getBuffer_ = 0;
  uint8_t getLength_ = 0;
  uint16_t putBuffer_ = 0;
  uint8_t putLength_ = 0;
  bool inputExhausted_ = false;
  bool outputFailed_ = false;
  uint32_t outputCount_ = 0;
  uint8_t output_[512];
};
