#pragma once
// A set of bitmaps kept in one "PBMA" file (glyph sheets, icon sets): each
// bitmap may carry a fixed number of user bytes, and the bitmaps may be
// numbered by ascending ids instead of by their position.

#include <cstdint>

class GFXBitmap;
class StreamIO;

class GFXBitmapArray {
 public:
  static constexpr uint32_t kMakeDense = 0x20000000u;  // read flag: slots by id afterwards
  // Counts a file may give.
  static constexpr int32_t kMaxCount = 65536;
  static constexpr uint32_t kMaxElementSize = 4096;

  GFXBitmapArray() = default;
  ~GFXBitmapArray() { clear(); }
  GFXBitmapArray(const GFXBitmapArray&) = delete;
  GFXBitmapArray& operator=(const GFXBitmapArray&) = delete;

  void clear();
  static GFXBitmapArray* load(StreamIO* stream, uint32_t flags);  // null when the read fails
  static GFXBitmapArray* loadFile(const char* name, uint32_t flags);
  bool read(StreamIO* stream, uint32_t flags);  // the flags go on to each bitmap's read
  // The same, with the first chunk header (8 bytes) already read from the stream.
  bool readAfterHeader(StreamIO* stream, uint32_t flags, const uint8_t header[8]);
  bool write(StreamIO* stream, uint32_t flags) const;
  bool writeFile(const char* name, uint32_t flags) const;
  uint32_t getSaveSize() const;
  int32_t findIndex(int32_t id) const;  // -1 when absent
  bool makeDense();

  // For building arrays in memory: `count` empty slots, user bytes and ids
  // as asked; false when an allocation fails.
  bool setCount(int32_t count, uint32_t elementSize, bool withIds);

  GFXBitmap* bitmap(int32_t index) const {
    return index >= 0 && index < count ? bitmaps[index] : nullptr;
  }

  GFXBitmap** bitmaps = nullptr;
  uint8_t* userData = nullptr;  // count x elementSize
  int32_t* idTable = nullptr;   // count ascending ids, or null: the position is the id
  int32_t count = 0;
  uint32_t elementSize = 0;

 private:
  bool readChunks(StreamIO* stream, uint32_t flags, const uint8_t* firstHeader);
};
