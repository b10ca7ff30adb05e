#pragma once
// The ring of size-prefixed entries that the message and update layers and
// the advertiser's pending requests use: entries {s32 size including the size
// word, body} back to back; -1 marks the end of the data and 0x10000000 that
// it continues at offset 0. The buffer has 4 spare bytes for a mark at the end.

#include <cstdint>
#include <vector>

namespace GenNet {

class ByteRing {
 public:
  explicit ByteRing(uint32_t capacity = 8192) { reset(capacity); }

  void reset(uint32_t capacity);  // an empty ring of that capacity
  void clear();                   // empty, offsets back to 0
  uint32_t capacity() const { return capacity_; }
  bool isEmpty() const { return sizeAt(read_) == kEndMark; }
  uint32_t freeBytes() const;

  // Room for an entry of `size` bytes (size word included): its offset, with
  // a wrap mark written and the offsets moved as needed, or -1 for no room.
  // The entry is not part of the ring until committed.
  int32_t reserve(uint32_t size);
  void commit(int32_t offset, uint32_t size);  // writes the size word and the end mark
  // The entry at the read offset: its offset, or -1 when empty.
  int32_t front();
  void popFront();
  // Hands out the front entry's body and its length and removes it; the
  // bytes stay until the next entry is written. False when empty.
  bool takeFront(const uint8_t** body, int* length);
  // Entries in order: next(offset) after the one at offset, -1 after the last.
  int32_t next(int32_t offset) const;
  uint32_t entrySize(int32_t offset) const { return uint32_t(sizeAt(uint32_t(offset))); }
  uint8_t* body(int32_t offset) { return bytes_.data() + offset + 4; }
  uint32_t writeOffset() const { return write_; }
  // Drops the entries from `offset` on: the write offset returns to it.
  void truncateAt(int32_t offset);

  static constexpr int32_t kEndMark = -1;
  static constexpr int32_t kWrapMark = 0x10000000;

 private:
  int32_t sizeAt(uint32_t offset) const;
  void putSize(uint32_t offset, int32_t value);
  int32_t skipWrap(uint32_t offset) const;  // follows a wrap mark

  std::vector<uint8_t> bytes_;
  uint32_t capacity_ = 0;
  uint32_t read_ = 0;
  uint32_t write_ = 0;
};

}  // namespace GenNet
