#pragma once
// A set of frames read from a toolkit bitmap file (a chunk file: "INF:",
// optional "PAL:", "MAP:" and "REL:", then "BMP:"; older files open "BMP:"
// with their header) or, failing that, from a Windows bitmap.

#include <cstdint>
#include <memory>
#include <vector>

#include "toolbox/draw/TBBitmapFrame.h"
#include "toolbox/palette/TBPalette.h"
#include "toolbox/resources/TBResource.h"

#include "toolbox/chunks/TBChunkFile.h"

// Options of TBBitmap::Create.
inline constexpr uint32_t kTBBitmapHeaderFirst = 0x1;  // frames load one at a time on demand
inline constexpr uint32_t kTBBitmapLoadAll = 0x2;
inline constexpr uint32_t kTBBitmapApplyMap = 0x4;
inline constexpr uint32_t kTBBitmapNoPalette = 0x8;
inline constexpr uint32_t kTBBitmapNoMap = 0x10;
inline constexpr uint32_t kTBBitmapNoOffsets = 0x20;
inline constexpr uint32_t kTBBitmapReadRel = 0x40;
inline constexpr uint32_t kTBBitmapHeaderNow = 0x80;
inline constexpr uint32_t kTBBitmapKeepOpen = 0x100;

inline constexpr uint16_t kTBBitmapVersion = 1001;
inline constexpr int32_t kTBLoadAllFrames = -1, kTBHeaderOnly = -2;

class TBBitmap : public TBResource {
 public:
  static constexpr uint32_t kKind = sizeof(TBResource) + 0x100;  // bitmaps' tag

  // The bitmap of the file, shared with earlier callers; null on failure.
  static TBBitmap* Create(const char* fileName, uint32_t options);
  bool Release() override;

  // A loaded frame, loading it first; -2 reads only the header and -1
  // loads every frame (both return null).
  const TBBitmapFrame* GetFrame(int32_t frame);
  void FreeFrames(int32_t frame);
  static void RemapFrame(TBBitmapFrame* frame, const uint8_t table[256]);

  int32_t frameCount() const { return int32_t(frames_.size()); }
  int32_t bytesPerPixel() const { return bytesPerPixel_; }
  const TBPalette* palette() const { return palette_.get(); }
  const uint8_t* remapTable() const { return map_.empty() ? nullptr : map_.data(); }
  const std::vector<uint8_t>& relativePositions() const { return rel_; }

 private:
  TBBitmap() : TBResource(kKind) {}
  ~TBBitmap() override;
  bool ReadToolkit(TBChunkFile& file, bool headerOnly);
  bool ReadFrameAt(TBChunkFile& file, uint32_t offset, int32_t index);
  bool ReadBmp();
  bool LoadFrame(int32_t index);
  void SetFrame(int32_t index, std::vector<uint8_t> pixels, int16_t width, int16_t height,
                int16_t stride);

  std::unique_ptr<TBChunkFile> keptFile_;
  uint32_t options_ = 0;
  uint16_t version_ = 0;
  int32_t bytesPerPixel_ = 1;
  std::vector<TBBitmapFrame> frames_;
  std::vector<std::vector<uint8_t>> pixels_;  // owned pixels of each frame
  std::unique_ptr<TBPalette> palette_;
  std::vector<uint8_t> map_;
  std::vector<uint32_t> offsets_;
  std::vector<uint8_t> rel_;
};
