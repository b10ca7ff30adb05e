#include "Core/code/FileMapping.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint16_t kBitmapSignature = 0x4D42;  // "BM"

uint16_t loadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t loadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void storeU16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void storeU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

}  // namespace

FileMapping::~FileMapping() { close(); }

void FileMapping::takeView() {
  // A writable mapping hands out its bytes for writing; a read-only one is
  // still handed out as the view, and the callers only read it.
  view_ = file_.isWritable() ? file_.writableData() : const_cast<uint8_t*>(file_.data());
  size_ = uint32_t(file_.size());
}

bool FileMapping::open(const char* fileName, bool writable) {
  close();
  if (fileName == nullptr || !file_.open(fileName, writable)) {
    close();
    return false;
  }
  // A file of size 0 cannot be mapped; one of 4 GiB or more does not fit
  // the 32-bit size.
  if (file_.size() == 0 || file_.size() > UINT32_MAX || file_.data() == nullptr) {
    close();
    return false;
  }
  takeView();
  return true;
}

bool FileMapping::create(const char* fileName, uint32_t size) {
  close();
  if (fileName == nullptr || size == 0 || !file_.create(fileName, size)) {
    close();
    return false;
  }
  takeView();
  return true;
}

bool FileMapping::flush() {
  if (view_ != nullptr && file_.isWritable()) file_.flush();
  return true;
}

bool FileMapping::resize(uint32_t size) {
  if (!file_.isOpen() || !file_.isWritable() || size == 0) return false;
  view_ = nullptr;
  size_ = 0;
  if (!file_.resize(size)) return false;  // the file may stay open without a view
  takeView();
  return true;
}

void FileMapping::close() {
  file_.close();
  view_ = nullptr;
  size_ = 0;
  rowStride_ = 0;
}

int32_t FileMapping::rowStrideFor(int32_t width, uint32_t bitCount) {
  if (bitCount != 8 && bitCount != 16 && bitCount != 24) return 0;
  const int64_t bytes = int64_t(std::llabs(width)) * (bitCount / 8);
  const int64_t stride = (bytes + 3) & ~int64_t(3);
  return stride <= INT32_MAX ? int32_t(stride) : 0;
}

uint8_t* FileMapping::getBitmapInfo() const {
  return view_ != nullptr ? view_ + kFileHeaderSize : nullptr;
}

bool FileMapping::readBitmapInfo(BitmapInfoHeader* out) const {
  if (view_ == nullptr || size_ < kFileHeaderSize + kInfoHeaderSize) return false;
  const uint8_t* p = view_ + kFileHeaderSize;
  out->size = loadU32(p);
  out->width = int32_t(loadU32(p + 4));
  out->height = int32_t(loadU32(p + 8));
  out->planes = loadU16(p + 12);
  out->bitCount = loadU16(p + 14);
  out->compression = loadU32(p + 16);
  out->imageSize = loadU32(p + 20);
  out->xPelsPerMeter = int32_t(loadU32(p + 24));
  out->yPelsPerMeter = int32_t(loadU32(p + 28));
  out->colorsUsed = loadU32(p + 32);
  out->colorsImportant = loadU32(p + 36);
  return true;
}

// The file must hold the information header as well as the file header:
// a 14-byte file whose size field matches would otherwise be read past its
// end when the width and bit count are taken.
bool FileMapping::openBitmap(const char* fileName, bool writable) {
  if (!open(fileName, writable)) return false;
  BitmapInfoHeader info;
  if (loadU16(view_) != kBitmapSignature || loadU32(view_ + 2) != size_ ||
      !readBitmapInfo(&info)) {
    close();
    return false;
  }
  rowStride_ = rowStrideFor(info.width, info.bitCount);
  if (rowStride_ == 0) {
    close();
    return false;
  }
  return true;
}

bool FileMapping::createBitmap(const char* fileName, const BitmapInfoHeader& info) {
  const int32_t stride = rowStrideFor(info.width, info.bitCount);
  if (stride == 0) return false;
  const uint32_t headerSize = info.bitCount == 8 ? 1078 : 54;
  const uint64_t fileSize = uint64_t(stride) * uint64_t(std::llabs(int64_t(info.height))) + headerSize;
  if (fileSize > UINT32_MAX || !create(fileName, uint32_t(fileSize))) return false;
  rowStride_ = stride;
  uint8_t* p = view_;
  storeU16(p, kBitmapSignature);
  storeU32(p + 2, size_);
  storeU16(p + 6, 0);
  storeU16(p + 8, 0);
  storeU32(p + 10, headerSize);
  p += kFileHeaderSize;
  storeU32(p, info.size);
  storeU32(p + 4, uint32_t(info.width));
  storeU32(p + 8, uint32_t(info.height));
  storeU16(p + 12, info.planes);
  storeU16(p + 14, info.bitCount);
  storeU32(p + 16, info.compression);
  storeU32(p + 20, info.imageSize);
  storeU32(p + 24, uint32_t(info.xPelsPerMeter));
  storeU32(p + 28, uint32_t(info.yPelsPerMeter));
  storeU32(p + 32, info.colorsUsed);
  storeU32(p + 36, info.colorsImportant);
  return true;
}
