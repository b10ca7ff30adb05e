#pragma once
// An interface's art: frames that are short programs of drawing commands
// (a frame of a tagged bitmap, rectangles, lines, sounds), grouped into the
// sequences that buttons play. Read from an "ANM:" chunk file whose "TAG:"
// chunk names the bitmaps, relative to the animation's folder; shared by
// file name.

#include <cstdint>
#include <vector>

#include "toolbox/anim/TBAnimData.h"
#include "toolbox/draw/TBGeometry.h"
#include "toolbox/resources/TBResource.h"

class TBBitmap;
class TBBuffer;

// Draw flags of TBAnimation::DrawFrame.
inline constexpr uint32_t kTBAnimMirrorLeftRight = 1;
inline constexpr uint32_t kTBAnimMirrorTopBottom = 2;

class TBAnimation : public TBResource {
 public:
  static constexpr uint32_t kKind = sizeof(TBResource) + 0x300;  // animations' tag
  static constexpr int32_t kAllFramesRect = 7777;  // GetFrameRect: the union of them all
  static constexpr int32_t kWholeAnimation = -1;   // a sequence id: every frame

  // The animation of the file, shared with earlier callers; null when the
  // file cannot be read (error 2 for a version above 1005).
  static TBAnimation* Load(const char* fileName);
  // Frees the animation and its bitmaps with its last reference.
  bool Release() override;

  // Runs the frame's commands into the current buffer with the frame's
  // origin at (x, y); false for a frame not below the count.
  bool DrawFrame(int32_t frame, int32_t x, int32_t y, uint32_t flags);
  int32_t GetSequenceStart(int32_t id) const;
  int32_t GetSequenceLength(int32_t id) const;  // 0 for an absent id
  bool GetFrameRect(int32_t frame, TBRect* rect) const;

  int32_t frameCount() const { return data_.FrameCount(); }
  int32_t width() const { return data_.width; }
  int32_t height() const { return data_.height; }
  // The bitmap of a tag number, or null.
  TBBitmap* bitmap(uint32_t tag) const { return tag < bitmaps_.size() ? bitmaps_[tag] : nullptr; }

 private:
  TBAnimation() : TBResource(kKind) {}
  ~TBAnimation() override;
  bool LoadTags(const char* fileName, class TBChunkFile& file);
  void RunCommand(TBBuffer& buffer, const uint16_t* c, int32_t x, int32_t y, int32_t w, int32_t h,
                  uint32_t flags) const;

  TBAnimData data_;
  std::vector<TBBitmap*> bitmaps_;  // by tag number; entry 0 stays empty
};
