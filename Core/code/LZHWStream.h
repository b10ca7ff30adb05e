#pragma once
// LZH compressor: LZSS matching over a 4,096-byte window with a 60-byte
// look-ahead (one binary search tree per first byte), the literals and match
// lengths coded by the adaptive Huffman coder. The code has no length header;
// flush ends it with a partly filled byte and one 0x00, and detaches.

#include <cstdint>
#include <memory>

#include "Core/code/LZHCoder.h"
#include "Core/code/StreamIO.h"

class LZHWStream : public StreamIO {
 public:
  LZHWStream();
  explicit LZHWStream(StreamIO* destination);
  ~LZHWStream() override;

  void attach(StreamIO* destination);

  uint32_t getPosition() override;
  bool setPosition(uint32_t position) override;
  int32_t getCapability(int32_t query) override;
  // Codes what is pending, ends the code and detaches; false when the
  // destination refused any of the code.
  bool flush() override;
  bool write(uint32_t size, const void* data) override;
  bool read(uint32_t size, void* buffer) override;
  void close() override;

 private:
  static constexpr int N = LZHCoder::kWindowSize;
  static constexpr int F = LZHCoder::kLookAhead;
  static constexpr int kNil = N;

  void initTree();
  void insertNode(int r);
  void deleteNode(int p);
  void startMatching();
  void codeToken();
  void failFromDestination();

  StreamIO* destination_ = nullptr;
  std::unique_ptr<LZHCoder> coder_;
  uint32_t position_ = 0;
  int r_ = 0;
  int s_ = 0;
  int lookAheadLength_ = 0;
  bool started_ = false;
  int lastMatchLength_ = 0;
  int consumedInMatch_ = 0;
  int matchPosition_ = 0;
  int matchLength_ = 0;
  uint32_t consumed_ = 0;
  std::unique_ptr<uint8_t[]> text_;     // N + F - 1: the window and a copy of its start
  std::unique_ptr<uint16_t[]> left_;    // N + 1
  std::unique_ptr<uint16_t[]> right_;   // N + 257: the roots, one per first byte, at N + 1
  std::unique_ptr<uint16_t[]> parent_;  // N + 1
};
