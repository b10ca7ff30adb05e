#include "shell/progress/GenerationProgress.h"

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
  if (shown_) {
    view_->SetCaption(text ? text : "");
    view_->SetBarWidth(0);
  }
  return 0;
}

bool GenerationProgress::Step(int, uint32_t value) {
  width_ = BarWidth(value, range_, width_);
  if (shown_) view_->SetBarWidth(width_);
  return true;
}

GenerationProgress& loadMissProgress() {
  static GenerationProgress popup;
  return popup;
}

}  // namespace progress
