#include "shell/progress/GenerationProgress.h"

#include "platform/Clock.h"

#include <algorithm>

namespace progress {

int BarWidth(uint32_t value, uint32_t range, int current) {
  if (range == 0) return current;
  return int(std::min<uint64_t>(uint64_t(value) * kBarPixels / range, kBarPixels));
}

void GenerationProgress::Show() {
  shown_ = view_ && view_->Open(kLoadMissInterface);
  width_ = 0;
  range_ = 0;
}

void GenerationProgress::Close() {
  if (shown_ && view_) view_->Close();
  shown_ = false;
}

int GenerationProgress::SetCaption(const char* text, uint32_t range) {
  range_ = range;
  width_ = 0;
  drawnAt_ = plat::tickMs();
  if (shown_) {
    view_->SetCaption(text ? text : "");
    view_->SetBarWidth(0);
  }
  return 0;
}

// Thousands of steps move the bar by 48 pixels, and each drawing waits for
// the screen's present: only a step that changes the picture draws, a full
// bar at once, a growing one a few times a second.
bool GenerationProgress::Step(int, uint32_t value) {
  const int width = BarWidth(value, range_, width_);
  if (width == width_) return true;
  width_ = width;
  const uint32_t now = plat::tickMs();
  if (width_ < kBarPixels && plat::tickDiff(now, drawnAt_) < kBarRedrawMs) return true;
  drawnAt_ = now;
  if (shown_) view_->SetBarWidth(width_);
  return true;
}

GenerationProgress& loadMissProgress() {
  static GenerationProgress popup;
  return popup;
}

}  // namespace progress
