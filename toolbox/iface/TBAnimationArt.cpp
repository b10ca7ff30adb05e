#include "toolbox/iface/TBAnimationArt.h"

#include "toolbox/anim/TBAnimation.h"

namespace {

class TBAnimationArt final : public TBInterfaceArt {
 public:
  explicit TBAnimationArt(TBAnimation* animation) : animation_(animation) {}
  int32_t SequenceStart(uint32_t sequenceId) override {
    return animation_->GetSequenceStart(int32_t(sequenceId));
  }
  int32_t SequenceLength(uint32_t sequenceId) override {
    return animation_->GetSequenceLength(int32_t(sequenceId));
  }
  bool DrawFrame(int32_t frame, int32_t x, int32_t y, uint32_t flags) override {
    return animation_->DrawFrame(frame, x, y, flags);
  }
  bool GetFrameRect(int32_t frame, TBRect* rect) override {
    return animation_->GetFrameRect(frame, rect);
  }
  void Release() override {
    animation_->Release();
    delete this;
  }

 private:
  TBAnimation* animation_;
};

}  // namespace

TBInterfaceArt* TBLoadAnimationArt(const char* name) {
  TBAnimation* animation = name != nullptr && *name != 0 ? TBAnimation::Load(name) : nullptr;
  return animation != nullptr ? new TBAnimationArt(animation) : nullptr;
}
