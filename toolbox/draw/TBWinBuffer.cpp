#include "toolbox/draw/TBWinBuffer.h"

#include "toolbox/base/TBError.h"
#include "toolbox/base/TBMemory.h"
#include "toolbox/palette/TBPalette.h"

namespace {

// Deletes the window buffers still alive when the program ends.
struct TBWinBufferManagerAtExit {
  ~TBWinBufferManagerAtExit() { TBWinBufferManager::CleanupAll(); }
} gCleanupAtExit;

// The screen's palette: the system colours at both ends, black between.
void systemEntries(TBPaletteEntry entries[256]) {
  for (int i = 0; i < 256; ++i) entries[i] = {};
  for (int i = 0; i < 10; ++i) {
    entries[i] = kTBSystemPaletteLow[i];
    entries[246 + i] = kTBSystemPaletteHigh[i];
  }
}

TBRGBQuad quadOf(const TBPaletteEntry& e) { return {e.blue, e.green, e.red, 0}; }

}  // namespace

TBWinBuffer::TBWinBuffer(int32_t width, int32_t height, int32_t bitsPerPixel, bool allocate)
    : TBBuffer(width, height, bitsPerPixel, false) {
  kind_ = kWindow;
  ownsPixels_ = false;
  if (allocate) AllocateImage();
}

TBWinBuffer::TBWinBuffer(plat::WindowHandle window, int32_t bitsPerPixel, bool allocate)
    : TBBuffer(0, 0, bitsPerPixel == 0 ? kTBScreenBits : bitsPerPixel, false) {
  kind_ = kWindow;
  ownsPixels_ = false;
  if (!plat::isWindow(window))
    TBDebugPrintf("TBWinBuffer : Invalid window handle specified! - %p",
                  reinterpret_cast<void*>(uintptr_t(window.id)));
  plat::WindowRect client = plat::clientRect(window);
  width_ = clipW_ = client.width;
  height_ = clipH_ = client.height;
  stride_ = TBStrideOf(width_, bytesPerPixel_);
  SetWindow(window);
  if (allocate) AllocateImage();
}

TBWinBuffer::~TBWinBuffer() {
  if (windowDC_ != nullptr && ownWindowDC_) TBDeleteDC(windowDC_);
  TBDeleteDC(memoryDC_);
  TBDeleteBitmap(bitmap_);
  pixels_ = nullptr;
}

void TBWinBuffer::AllocateImage() {
  if (pixels_ != nullptr || width_ == 0 || height_ == 0 || stride_ == 0) return;
  memoryDC_ = TBGraphics.createDC != nullptr ? TBGraphics.createDC() : nullptr;
  if (memoryDC_ == nullptr) {
    TBDebugPrintf("TBWinBuffer::AllocateImage - Unable to allocate WinG device context");
    return;
  }
  TBPaletteEntry system[256];
  systemEntries(system);
  TBBitmapInfo info;
  info.width = width_;
  info.height = -height_;
  info.bitCount = int16_t(bytesPerPixel_ * 8);
  if (bytesPerPixel_ == 1) {
    palette_ = new TBPalette(system, 0, 256);
    palette_->AdjustSystemColors();
    for (int i = 0; i < 256; ++i) info.colours[i] = quadOf(system[i]);
    info.coloursUsed = 256;
  } else if (bytesPerPixel_ == 2) {
    info.compression = kTBBitFields;
    info.masks[0] = kTBRed555;
    info.masks[1] = kTBGreen555;
    info.masks[2] = kTBBlue555;
  } else {
    TBDebugPrintf("TBWinBuffer::AllocateImage : %d bit depth mode not support.",
                  bytesPerPixel_ * 8);
  }
  void* bits = nullptr;
  bitmap_ = TBGraphics.createBitmap != nullptr ? TBGraphics.createBitmap(memoryDC_, info, &bits)
                                               : nullptr;
  if (bitmap_ == nullptr) {
    TBDebugPrintf("TBWinBuffer::AllocateImage - Unable to allocate WinG bitmap");
    TBDeleteDC(memoryDC_);
    memoryDC_ = nullptr;
    return;
  }
  memoryDC_->bitmap = bitmap_;
  if (bytesPerPixel_ == 1 && TBGraphics.setColourTable != nullptr)
    TBGraphics.setColourTable(memoryDC_, 0, 256, info.colours);
  pixels_ = static_cast<uint8_t*>(bits);
  if (pixels_ == nullptr)
    TBDebugPrintf("TBBuffer::AllocateImage : Unable to allocate image for buffer!");
}

TBWinBuffer* TBWinBuffer::FindByWindow(plat::WindowHandle window) {
  if (!window) return nullptr;
  TBBuffer* start = TBBuffer::RingMember();
  if (start == nullptr) return nullptr;
  TBBuffer* b = start;
  do {
    if (b->kind() == kWindow) {
      auto* w = static_cast<TBWinBuffer*>(b);
      if (w->window_ == window) return w;
    }
    b = b->next();
  } while (b != start && b != nullptr);
  return nullptr;
}

void* TBWinBuffer::GetWindow() const {
  return window_ ? reinterpret_cast<void*>(uintptr_t(window_.id)) : nullptr;
}

void TBWinBuffer::BeginDraw(int flag) {
  if (flag == 0) return;
  if (drawNesting_++ == 0 && window_ && windowDC_ == nullptr) {
    windowDC_ = new TBDeviceContext;
    windowDC_->window = window_;
    ownWindowDC_ = true;
  }
}

void TBWinBuffer::EndDraw(int flag) {
  if (flag == 0 || drawNesting_ == 0) return;
  if (--drawNesting_ == 0 && ownWindowDC_) {
    delete windowDC_;
    windowDC_ = nullptr;
    ownWindowDC_ = false;
  }
}

void TBWinBuffer::Update(const TBRect& rect) {
  if (!window_ || pixels_ == nullptr) return TBBuffer::Update(rect);
  TBRect source = rect;
  if (!TBClipToSize(&source, width_, height_)) return;
  TBRect target = source;
  if ((flags_ & kTBScaleOnPresent) != 0) {
    plat::WindowRect client = plat::clientRect(window_);
    target.x = int32_t(int64_t(source.x) * client.width / width_);
    target.y = int32_t(int64_t(source.y) * client.height / height_);
    target.width = int32_t(int64_t(source.width) * client.width / width_);
    target.height = int32_t(int64_t(source.height) * client.height / height_);
  }
  BeginDraw(1);
  if (TBGraphics.stretchBlit != nullptr && windowDC_ != nullptr && target.width > 0 &&
      target.height > 0)
    TBGraphics.stretchBlit(windowDC_, target.x - originX_, target.y - originY_, target.width,
                           target.height, memoryDC_, source.x, source.y, source.width,
                           source.height);
  EndDraw(1);
}

void TBWinBuffer::Paint(void* window, void* dc) {
  if (!window_ || dc == nullptr || window != GetWindow()) return;
  TBDeviceContext* saved = windowDC_;
  bool savedOwn = ownWindowDC_;
  windowDC_ = static_cast<TBDeviceContext*>(dc);
  ownWindowDC_ = false;
  ++drawNesting_;
  Update({0, 0, width_, height_});
  --drawNesting_;
  windowDC_ = saved;
  ownWindowDC_ = savedOwn;
}

void TBWinBuffer::RealizePalette(uint32_t flags) { TBRealizePalette(palette_, flags); }

void TBWinBuffer::SetPalette(const TBPalette* palette) {
  if (palette == nullptr || palette_ == nullptr || palette_->Equals(*palette)) return;
  palette_->Copy(*palette);
  if (bytesPerPixel_ != 1) return;
  TBLogPalette* log = TBMakeLogPalette(palette_);
  if (log == nullptr) return;
  TBRGBQuad quads[256];
  for (int i = 0; i < 256; ++i) quads[i] = quadOf(log->entries[i]);
  TBFree(log);
  if (TBGraphics.setColourTable != nullptr) TBGraphics.setColourTable(memoryDC_, 0, 256, quads);
}

void TBWinBufferManager::CleanupAll() {
  while (TBWinBuffer* b = []() -> TBWinBuffer* {
    TBBuffer* start = TBBuffer::RingMember();
    if (start == nullptr) return nullptr;
    TBBuffer* at = start;
    do {
      if (at->kind() == TBBuffer::kWindow) return static_cast<TBWinBuffer*>(at);
      at = at->next();
    } while (at != start && at != nullptr);
    return nullptr;
  }()) {
    TBDebugPrintf("TBWinBufferManager : Cleaning up a window buffer (%p) at exit.",
                  static_cast<void*>(b));
    delete b;
  }
}
