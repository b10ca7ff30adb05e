#pragma once
// The toolkit's drawing targets: 8-bit palettized or 16-bit RGB555 pixels
// with a clip rectangle, a current colour, drawing flags, a font and an
// optional dirty list. All buffers are linked in one ring whose anchor is
// the current buffer; a fallback buffer that draws nothing stands in when
// the current one is destroyed.

#include <cstdint>

#include "toolbox/draw/TBBitmapFrame.h"
#include "toolbox/draw/TBGeometry.h"

class TBDirty;
class TBFont;
class TBPalette;

// Drawing flags of a buffer (values up to 4095).
inline constexpr uint32_t kTBTransparent = 1;   // source pixels 0 are not drawn
inline constexpr uint32_t kTBStipple = 4;       // only pixels with x + y odd are written
inline constexpr uint32_t kTBFill = 8;          // DrawRect fills
inline constexpr uint32_t kTBRecordDirty = 16;  // every drawn rectangle goes to the dirty list
inline constexpr uint32_t kTBScaleOnPresent = 64;
inline constexpr uint32_t kTBUnder = 128;      // a pixel is written only where the buffer holds 0
inline constexpr uint32_t kTBTranslate = 256;  // 8-bit colours go through TBColorTranslation
inline constexpr uint32_t kTBExclusiveOr = 512;
inline constexpr uint32_t kTBMaxBufferFlags = 4095;

// A colour with this bit is RGB555; without it, a palette index.
inline constexpr uint32_t kTBRGBColour = 0x10000;

class TBBuffer {
 public:
  enum Kind : int32_t { kPlain = 1, kWindow = 2 };

  TBBuffer(int32_t width, int32_t height, int32_t bitsPerPixel, bool allocate);
  virtual ~TBBuffer();
  TBBuffer(const TBBuffer&) = delete;
  TBBuffer& operator=(const TBBuffer&) = delete;

  static TBBuffer* Current();  // null before the first buffer
  // A buffer of the ring (the current one unless that is the fallback).
  static TBBuffer* RingMember();
  TBBuffer* MakeCurrent();  // returns the buffer that was current
  bool IsFallback() const;

  virtual void Update(const TBRect& rect);  // present to the parent
  virtual void BeginDraw(int flag);
  virtual void EndDraw(int flag);
  virtual void RealizePalette(uint32_t flags);
  virtual void SetPalette(const TBPalette* palette);
  virtual void DrawRect(const TBRect& rect);
  virtual void* GetDC();
  virtual void* GetWindow() const;
  virtual void Paint(void* window, void* dc);
  virtual void CopyTo(const TBRect& source, TBBuffer* destination, const TBRect& target);

  void AllocateImage();

  void GetClipRect(int32_t* x, int32_t* y, int32_t* w, int32_t* h) const;
  void GetClipBounds(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const;
  // Clamped to the buffer; the first two write the clamped rectangle back.
  void SetClipRect(TBRect* rect);
  void SetClipRectLTRB(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);
  void SetClipRectXYWH(int32_t x, int32_t y, int32_t w, int32_t h);

  // A 16-bit buffer turns a palette index into RGB555 through
  // TBGlobalPalette; an 8-bit one an RGB555 colour into its nearest entry.
  uint32_t SetColor(uint32_t colour);
  uint32_t GetColor() const { return colour_; }
  // Both return the bits of the argument that were set before.
  uint32_t SetFlags(uint32_t bits);
  uint32_t ClearFlags(uint32_t bits);
  uint32_t GetFlags() const { return flags_; }
  TBFont* SetFont(TBFont* font);
  TBFont* GetFont() const { return font_; }
  void SetOrigin(int32_t x, int32_t y) {
    originX_ = x;
    originY_ = y;
  }
  void Clear(uint32_t colour);

  // Bitmap drawing: unscaled, scaled, mirrored and rotated.
  void Draw(const TBBitmapFrame* frame, int32_t x, int32_t y, uint32_t options);
  void DrawScaled(const TBBitmapFrame* frame, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint32_t options);
  void DrawRotated(const TBBitmapFrame* frame, int32_t x, int32_t y, uint32_t options);
  void DrawScaledRotated(const TBBitmapFrame* frame, int32_t x, int32_t y, int32_t width,
                         int32_t height, uint32_t options);
  void DrawLine(const TBLine& line);
  TBBitmapFrame DescribeAsFrame() const;

  Kind kind() const { return kind_; }
  uint8_t* pixels() const { return pixels_; }
  TBPalette* palette() const { return palette_; }
  TBDirty* dirty() const { return dirty_; }
  TBBuffer* parent() const { return parent_; }
  void SetParent(TBBuffer* parent) { parent_ = parent; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  int32_t stride() const { return stride_; }
  int32_t bytesPerPixel() const { return bytesPerPixel_; }
  int32_t originX() const { return originX_; }
  int32_t originY() const { return originY_; }
  TBBuffer* next() const { return next_; }

 protected:
  struct FallbackTag {};
  explicit TBBuffer(FallbackTag);

  // Recording of a drawn rectangle when flag 16 is set.
  void MarkDirty(int32_t x, int32_t y, int32_t w, int32_t h);
  // Clamps a clip rectangle to the buffer; false (and nothing set) when none of it is left.
  bool ClampClip(int32_t* x, int32_t* y, int32_t* w, int32_t* h) const;

  Kind kind_ = kPlain;
  TBBuffer* next_ = nullptr;
  uint8_t* pixels_ = nullptr;
  TBPalette* palette_ = nullptr;
  TBBuffer* parent_ = nullptr;
  TBDirty* dirty_ = nullptr;
  int32_t clipX_ = 0, clipY_ = 0, clipW_ = 0, clipH_ = 0;
  int32_t stride_ = 0, width_ = 0, height_ = 0, bytesPerPixel_ = 0;
  int32_t originX_ = 0, originY_ = 0;
  uint32_t colour_ = 0, flags_ = 0;
  TBFont* font_ = nullptr;
  bool ownsPixels_ = true;  // window buffers' pixels may belong to their bitmap

  friend class TBWinBuffer;
};

// Draws nothing and answers 0; current once the current buffer is destroyed.
extern TBBuffer& TBFallbackBuffer;
// The shell's colours, for turning palette indexes into RGB555.
extern TBPalette TBGlobalPalette;
// 8-bit colours under flag 256 are looked up here first; the identity at start.
extern uint8_t TBColorTranslation[256];

// Clips (x, y, w, h) to (0, 0, width, height); false when nothing is left.
bool TBClipToSize(TBRect* rect, int32_t width, int32_t height);
// Row bytes padded to 4.
inline int32_t TBStrideOf(int32_t width, int32_t bytesPerPixel) {
  return (width * bytesPerPixel + 3) & ~3;
}
