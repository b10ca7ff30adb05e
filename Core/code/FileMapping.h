#pragma once
// A whole file mapped into memory as one block, read-only or writable, with
// helpers for Windows bitmap files (a 14-byte file header, a 40-byte
// information header, for 8 bits a 256-entry palette, then the pixels).
//
// The platform's mapped file owns the descriptor and the view, so there is no
// separate handle holder.

#include <cstdint>

#include "platform/MappedFile.h"

// The 40-byte information header of a bitmap file, field by field.
struct BitmapInfoHeader {
  uint32_t size = 40;
  int32_t width = 0;
  int32_t height = 0;  // negative: rows run top-down
  uint16_t planes = 1;
  uint16_t bitCount = 8;
  uint32_t compression = 0;
  uint32_t imageSize = 0;
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;
  uint32_t colorsUsed = 0;
  uint32_t colorsImportant = 0;
};

class FileMapping {
 public:
  FileMapping() = default;
  ~FileMapping();
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;

  bool open(const char* fileName, bool writable);  // an empty file fails
  bool create(const char* fileName, uint32_t size);
  bool flush();
  // False when the file cannot be resized or mapped again (nothing stays mapped).
  bool resize(uint32_t size);
  void close();
  // A copy of the mapping's descriptor with the same access, for the caller to
  // close; -1 without a mapping or on failure.
  int duplicateMappingHandle() const;

  uint8_t* getView() const { return view_; }
  uint32_t getSize() const { return size_; }
  int32_t getRowStride() const { return rowStride_; }

  // A mapped file that holds a whole 8, 16 or 24-bit bitmap.
  bool openBitmap(const char* fileName, bool writable);
  // A new bitmap file with a zeroed palette and zeroed pixels.
  bool createBitmap(const char* fileName, const BitmapInfoHeader& info);
  // The information header inside the view (view + 14); null without a view.
  uint8_t* getBitmapInfo() const;
  // The header as read from the view; false when the view is too short.
  bool readBitmapInfo(BitmapInfoHeader* out) const;

  static constexpr uint32_t kFileHeaderSize = 14;
  static constexpr uint32_t kInfoHeaderSize = 40;
  // Bytes per row: the row's bytes rounded up to a multiple of 4; 0 for a
  // bit count other than 8, 16 or 24, or a width too large.
  static int32_t rowStrideFor(int32_t width, uint32_t bitCount);

 private:
  void takeView();

  plat::MappedFile file_;
  uint8_t* view_ = nullptr;
  uint32_t size_ = 0;
  int32_t rowStride_ = 0;
};
