#pragma once
// A buffer bound to a window: its pixels are a bitmap of the screen
// binding, and presenting a rectangle copies it into the window.

#include "platform/Window.h"
#include "toolbox/draw/TBBuffer.h"
#include "toolbox/draw/TBGraphicsBinding.h"

class TBWinBuffer : public TBBuffer {
 public:
  // A buffer of a size, bound to no window (it presents nothing).
  TBWinBuffer(int32_t width, int32_t height, int32_t bitsPerPixel, bool allocate);
  // The window's client size; bits 0 means the screen's depth.
  TBWinBuffer(plat::WindowHandle window, int32_t bitsPerPixel, bool allocate);
  ~TBWinBuffer() override;

  void AllocateImage();
  void SetWindow(plat::WindowHandle window) { window_ = window; }
  plat::WindowHandle window() const { return window_; }
  static TBWinBuffer* FindByWindow(plat::WindowHandle window);

  void Update(const TBRect& rect) override;
  void BeginDraw(int flag) override;
  void EndDraw(int flag) override;
  void RealizePalette(uint32_t flags) override;
  void SetPalette(const TBPalette* palette) override;
  void* GetDC() override { return memoryDC_; }
  void* GetWindow() const override;
  // Repaints the whole buffer into the window's paint context.
  void Paint(void* window, void* dc) override;

 private:
  plat::WindowHandle window_;
  TBDeviceContext* memoryDC_ = nullptr;
  TBDIBitmap* bitmap_ = nullptr;
  TBDeviceContext* windowDC_ = nullptr;  // while drawing is open
  bool ownWindowDC_ = false;
  int32_t drawNesting_ = 0;
};

// The screen's depth: window buffers made with bits 0 take it.
inline constexpr int32_t kTBScreenBits = 16;

namespace TBWinBufferManager {
// Deletes every window buffer still alive (at exit).
void CleanupAll();
}  // namespace TBWinBufferManager
