#include "toolbox/draw/TBBuffer.h"

#include "toolbox/base/TBError.h"
#include "toolbox/base/TBMemory.h"
#include "toolbox/draw/TBDirty.h"
#include "toolbox/input/TBInput.h"
#include "toolbox/palette/TBPalette.h"

namespace {

TBBuffer* gCurrent = nullptr;
// A member of the ring while the fallback buffer is current.
TBBuffer* gRingMember = nullptr;

struct TBFallback final : TBBuffer {
  TBFallback() : TBBuffer(FallbackTag{}) {}
};
TBFallback gFallback;

TBBuffer* ringAnchor() {
  if (gCurrent != nullptr && !gCurrent->IsFallback()) return gCurrent;
  return gRingMember;
}

}  // namespace

TBBuffer& TBFallbackBuffer = gFallback;
TBPalette TBGlobalPalette;
uint8_t TBColorTranslation[256] = {};
namespace {
struct TranslationInit {
  TranslationInit() {
    for (int i = 0; i < 256; ++i) TBColorTranslation[i] = uint8_t(i);
  }
} gTranslationInit;
}  // namespace

bool TBClipToSize(TBRect* rect, int32_t width, int32_t height) {
  if (rect->x < 0) {
    rect->width += rect->x;
    rect->x = 0;
  }
  if (rect->y < 0) {
    rect->height += rect->y;
    rect->y = 0;
  }
  if (rect->x + rect->width > width) rect->width = width - rect->x;
  if (rect->y + rect->height > height) rect->height = height - rect->y;
  return rect->width >= 1 && rect->height >= 1;
}

TBBuffer::TBBuffer(FallbackTag) : clipW_(1), clipH_(1), width_(1), height_(1) {}

TBBuffer::TBBuffer(int32_t width, int32_t height, int32_t bitsPerPixel, bool allocate)
    : clipW_(width),
      clipH_(height),
      width_(width),
      height_(height),
      bytesPerPixel_(bitsPerPixel / 8),
      flags_(kTBTransparent) {
  stride_ = TBStrideOf(width, bytesPerPixel_);
  TBBuffer* anchor = ringAnchor();
  if (anchor == nullptr) {
    next_ = this;
  } else {
    next_ = anchor->next_;
    anchor->next_ = this;
  }
  if (gCurrent == nullptr) gCurrent = this;
  gRingMember = this;
  if (allocate) AllocateImage();
}

TBBuffer::~TBBuffer() {
  if (IsFallback()) return;
  TBReleaseCursorOwner(this);  // mouse positions on it go back to the screen
  // Unlink from the ring.
  TBBuffer* before = this;
  while (before->next_ != this) before = before->next_;
  if (before == this) {
    gRingMember = nullptr;
  } else {
    before->next_ = next_;
    gRingMember = next_;
  }
  next_ = nullptr;
  if (gCurrent == this) gCurrent = &gFallback;
  if (ownsPixels_) TBFree(pixels_);
  pixels_ = nullptr;
  delete palette_;
  if (dirty_ != nullptr) dirty_->Clear();
  delete dirty_;
}

TBBuffer* TBBuffer::Current() { return gCurrent; }

TBBuffer* TBBuffer::RingMember() { return ringAnchor(); }

TBBuffer* TBBuffer::MakeCurrent() {
  TBBuffer* previous = gCurrent;
  gCurrent = this;
  return previous;
}

bool TBBuffer::IsFallback() const { return this == &gFallback; }

void TBBuffer::AllocateImage() {
  if (pixels_ != nullptr || width_ == 0 || height_ == 0 || stride_ == 0) return;
  if (width_ < 0 || height_ < 0) return;
  pixels_ = static_cast<uint8_t*>(TBAlloc(size_t(stride_) * size_t(height_), 0));
  if (pixels_ == nullptr) {
    TBDebugPrintf(
        "TBBuffer::AllocateImage : Unable to allocate image for buffer!\nWidth = %d,  Height = "
        "%d,  Stride = %d",
        width_, height_, stride_);
    return;
  }
  if (bytesPerPixel_ == 1 && palette_ == nullptr) palette_ = new TBPalette();
}

void TBBuffer::BeginDraw(int) {}
void TBBuffer::EndDraw(int) {}
void TBBuffer::RealizePalette(uint32_t) {}
void* TBBuffer::GetDC() { return nullptr; }
void* TBBuffer::GetWindow() const { return nullptr; }
void TBBuffer::Paint(void*, void*) {}

void TBBuffer::SetPalette(const TBPalette* palette) {
  if (palette != nullptr && palette_ != nullptr) palette_->Copy(*palette);
}

void TBBuffer::GetClipRect(int32_t* x, int32_t* y, int32_t* w, int32_t* h) const {
  *x = clipX_;
  *y = clipY_;
  *w = clipW_;
  *h = clipH_;
}

void TBBuffer::GetClipBounds(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const {
  *left = clipX_;
  *top = clipY_;
  *right = clipX_ + clipW_;
  *bottom = clipY_ + clipH_;
}

namespace {

// Clamps one axis of a clip rectangle to [0, limit); false when nothing of it is left.
bool clampClipAxis(int32_t* position, int32_t* length, int32_t limit, bool* clamped) {
  if (*position < 0) {
    *length += *position;
    *position = 0;
    *clamped = true;
  }
  if (*position + *length > limit) {
    *length = limit - *position;
    *clamped = true;
  }
  return *length >= 0;  // a position past the limit leaves a negative length too
}

}  // namespace

void TBBuffer::SetClipRect(TBRect* rect) {
  if (IsFallback()) return;
  int32_t x = rect->x, y = rect->y, w = rect->width, h = rect->height;
  if (!ClampClip(&x, &y, &w, &h)) return;
  *rect = {x, y, w, h};
  clipX_ = x;
  clipY_ = y;
  clipW_ = w;
  clipH_ = h;
}

void TBBuffer::SetClipRectXYWH(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (IsFallback()) return;
  if (!ClampClip(&x, &y, &w, &h)) return;
  clipX_ = x;
  clipY_ = y;
  clipW_ = w;
  clipH_ = h;
}

bool TBBuffer::ClampClip(int32_t* x, int32_t* y, int32_t* w, int32_t* h) const {
  bool clamped = false;
  if (!clampClipAxis(x, w, width_, &clamped)) {
    TBDebugPrintf("SetClipRect, net width < 0. \nx = %d, w = %d", *x, *w);
    return false;
  }
  if (!clampClipAxis(y, h, height_, &clamped)) {
    TBDebugPrintf("SetClipRect, net height < 0. \ny = %d, h = %d", *y, *h);
    return false;
  }
  if (clamped) {
    TBDebugPrintf("SetClipRect, rect bigger than buffer size. \nx = %d \ny = %d \nw = %d\n h = %d",
                  *x, *y, *w, *h);
  }
  return true;
}

void TBBuffer::SetClipRectLTRB(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
  if (IsFallback()) return;
  int32_t l = *left, t = *top, r = *right, b = *bottom;
  bool clamped = false;
  if (l < 0) {
    l = 0;
    clamped = true;
  }
  if (t < 0) {
    t = 0;
    clamped = true;
  }
  if (r < l) {
    TBDebugPrintf("SetClipRect, right < left. \nright = %d \nleft = %d", r, l);
    return;
  }
  if (b < t) {
    TBDebugPrintf("SetClipRect, bottom < top. \nbottom = %d \ntop = %d", b, t);
    return;
  }
  if (r - l > width_) {
    r = width_;
    clamped = true;
  }
  if (b - t > height_) {
    b = height_;
    clamped = true;
  }
  if (clamped) {
    TBDebugPrintf(
        "SetClipRect, pRect bigger than buffer size. \ntop = %d \nleft = %d \nright = %d \nbottom "
        "= "
        "%d",
        t, l, r, b);
  }
  *left = l;
  *top = t;
  *right = r;
  *bottom = b;
  clipX_ = l;
  clipY_ = t;
  clipW_ = r - l;
  clipH_ = b - t;
}

uint32_t TBBuffer::SetColor(uint32_t colour) {
  if (IsFallback()) return 0;
  uint32_t previous = colour_;
  if (bytesPerPixel_ == 2 && (colour & kTBRGBColour) == 0) {
    const TBPaletteEntry& e = TBGlobalPalette.entries[colour & 0xFF];
    colour = kTBRGBColour | TBPalette::RGB555(e);
  } else if (bytesPerPixel_ == 1 && (colour & kTBRGBColour) != 0 && palette_ != nullptr) {
    uint8_t red = uint8_t(((colour >> 10) & 31) * 8), green = uint8_t(((colour >> 5) & 31) * 8),
            blue = uint8_t((colour & 31) * 8);
    colour = uint32_t(palette_->FindNearest(red, green, blue, 0, TBPalette::kEntries));
  }
  colour_ = colour;
  return previous;
}

uint32_t TBBuffer::SetFlags(uint32_t bits) {
  if (IsFallback()) return 0;
  uint32_t wasSet = bits & flags_;
  flags_ |= bits;
  if ((flags_ & kTBRecordDirty) != 0 && dirty_ == nullptr) dirty_ = new TBDirty(kTBDirtyDefault);
  return wasSet;
}

uint32_t TBBuffer::ClearFlags(uint32_t bits) {
  if (IsFallback()) return 0;
  if (bits > kTBMaxBufferFlags) return flags_;
  uint32_t wasSet = bits & flags_;
  flags_ &= ~bits;
  return wasSet;
}

TBFont* TBBuffer::SetFont(TBFont* font) {
  TBFont* previous = font_;
  if (!IsFallback()) font_ = font;
  return previous;
}

void TBBuffer::Clear(uint32_t colour) {
  if (IsFallback()) return;
  bool hadFill = (SetFlags(kTBFill) & kTBFill) != 0;
  uint32_t previous = colour_;
  colour_ = colour;
  DrawRect({0, 0, width_, height_});
  colour_ = previous;
  if (!hadFill) ClearFlags(kTBFill);
}

void TBBuffer::MarkDirty(int32_t x, int32_t y, int32_t w, int32_t h) {
  if ((flags_ & kTBRecordDirty) == 0 || dirty_ == nullptr) return;
  TBRect clip{clipX_, clipY_, clipW_, clipH_};
  dirty_->Add(x, y, w, h, &clip);
}

TBBitmapFrame TBBuffer::DescribeAsFrame() const {
  TBBitmapFrame frame;
  frame.width = int16_t(width_);
  frame.height = int16_t(height_);
  frame.bytesPerPixel = int16_t(bytesPerPixel_);
  frame.stride = int16_t(stride_);
  frame.pixels = pixels_;
  frame.remap = palette_ != nullptr ? palette_->RGB555Table() : nullptr;
  return frame;
}

void TBBuffer::Update(const TBRect& rect) {
  if (parent_ == nullptr || pixels_ == nullptr) return;
  TBRect source = rect;
  if (!TBClipToSize(&source, width_, height_)) return;
  TBRect target = source;
  if ((flags_ & kTBScaleOnPresent) != 0) {
    target.x = int32_t(int64_t(source.x) * parent_->width_ / width_);
    target.y = int32_t(int64_t(source.y) * parent_->height_ / height_);
    target.width = int32_t(int64_t(source.width) * parent_->width_ / width_);
    target.height = int32_t(int64_t(source.height) * parent_->height_ / height_);
  }
  target.x -= originX_;
  target.y -= originY_;
  BeginDraw(1);
  CopyTo(source, parent_, target);
  EndDraw(1);
}

void TBBuffer::CopyTo(const TBRect& source, TBBuffer* destination, const TBRect& target) {
  if (destination == nullptr || source.width < 1 || source.height < 1 || target.width < 1 ||
      target.height < 1)
    return;
  TBRect clipped = target;
  if (!TBClipToSize(&clipped, destination->width_, destination->height_)) return;
  TBBitmapFrame frame = DescribeAsFrame();
  uint32_t savedFlags = destination->ClearFlags(destination->flags_ & ~kTBRecordDirty);
  int32_t cx, cy, cw, ch;
  destination->GetClipRect(&cx, &cy, &cw, &ch);
  destination->SetClipRectXYWH(clipped.x, clipped.y, clipped.width, clipped.height);
  BeginDraw(0);
  if (source.width == target.width && source.height == target.height) {
    destination->Draw(&frame, target.x - source.x, target.y - source.y, 0);
  } else {
    int64_t sx = int64_t(source.x) * target.width / source.width;
    int64_t sy = int64_t(source.y) * target.height / source.height;
    int64_t w = int64_t(frame.width) * target.width / source.width;
    int64_t h = int64_t(frame.height) * target.height / source.height;
    destination->DrawScaled(&frame, int32_t(target.x - sx), int32_t(target.y - sy), int32_t(w),
                            int32_t(h), 0);
  }
  EndDraw(0);
  destination->SetClipRectXYWH(cx, cy, cw, ch);
  destination->SetFlags(savedFlags);
}
