#pragma once
// Blocks of the chunked file format: an 8-byte header {tag, size word}, the
// data, then padding. Bits 0-30 of the size word are the data size; bit 31
// pads the block to a multiple of 4 bytes, else to a multiple of 2.
//
// BlockRStream opens the block at a parent's current position and reads only
// its data; BlockRWStream writes a block into a parent and, when created with
// size 0, fills the size in when it is closed.

#include <cstdint>

#include "Core/code/StreamIO.h"

constexpr uint32_t kBlockAlign4 = 0x80000000u;
constexpr uint32_t kBlockSizeMask = 0x7FFFFFFFu;

// Data and padding of a block with this size word (the header excluded).
constexpr uint32_t blockPaddedSize(uint32_t sizeWord) {
  uint32_t size = sizeWord & kBlockSizeMask;
  return (sizeWord & kBlockAlign4) ? ((size + 3) & ~3u) : ((size + 1) & ~1u);
}

class BlockStream : public StreamIO {
 public:
  BlockStream();

  uint32_t getTag() const { return tag_; }
  uint32_t getSizeWord() const { return sizeWord_; }
  uint32_t getDataSize() const { return sizeWord_ & kBlockSizeMask; }
  uint32_t getHeaderPosition() const { return headerPosition_; }

  // Sets the parent back to the block's header and detaches.
  void rewindToHeader();

  uint32_t getPosition() override;
  bool setPosition(uint32_t position) override;
  int32_t getCapability(int32_t query) override;
  bool flush() override;
  bool write(uint32_t size, const void* data) override;
  bool read(uint32_t size, void* buffer) override;
  void* getMemoryPointer() override;

 protected:
  bool openHeader(StreamIO* parent);  // reads the header at the parent's position
  bool syncParent();
  bool clip(uint32_t* size);  // false when nothing is left to move
  bool settleTransfer(bool moved, uint32_t size);
  void detach();
  uint32_t paddedEnd() const { return headerPosition_ + 8 + blockPaddedSize(sizeWord_); }

  StreamIO* parent_ = nullptr;
  uint32_t tag_ = 0;
  uint32_t sizeWord_ = 0;
  uint32_t parentPosition_ = 0;
  uint32_t headerPosition_ = 0;
};

class BlockRStream : public BlockStream {
 public:
  ~BlockRStream() override;
  bool open(StreamIO* parent);
  // Opens the block and checks its tag; a wrong tag skips the block.
  bool openExpect(StreamIO* parent, uint32_t tag);
  // Leaves the parent at the start of the next block.
  void close() override;
};

class BlockRWStream : public BlockStream {
 public:
  ~BlockRWStream() override;
  // Size 0: the size is filled in when the block is closed.
  bool create(StreamIO* parent, uint32_t tag, uint32_t size, bool align4);
  // Finishes the header and skips (or writes zeros) to the padded end.
  void close() override;
};
