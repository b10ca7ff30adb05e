#include "app/rooms/RoomMenuBase.h"

#include "app/frame/MainLoopHooks.h"
#include "app/input/InputHooks.h"

namespace {

bool firstFrame = false;  // the background palette of the current menu room is installed

bool surfaceExists() { return displayHooks().surfaceExists && displayHooks().surfaceExists(); }

void finishDrawing() {
  DisplayHooks& d = displayHooks();
  if (d.unlockScreen) d.unlockScreen();
  if (d.finishFrame) d.finishFrame();
}

// Palette entries 0 and 255 keep their colours through a fade.
constexpr int kFirstFaded = 1;
constexpr int kLastFaded = 254;
constexpr uint32_t kFadeEnd = 31;

}  // namespace

bool RMMenuRoomBase::firstFrameDone() { return firstFrame; }

void RMMenuRoomBase::Enter() {
  fadeTarget_.reset();
  background_.reset();
  fadeWork_.reset();
  firstFrame = false;
  if (displayHooks().setMenuMode) displayHooks().setMenuMode(1);
}

void RMMenuRoomBase::Frame() {
  inputDispatchEvents();
  DisplayHooks& d = displayHooks();
  if (!firstFrame && background_) {
    firstFrame = true;
    if (d.setPendingPalette) d.setPendingPalette(background_.get());
    if (surfaceExists()) {
      if (d.lockScreen) d.lockScreen();
      if (d.clearScreen) d.clearScreen(0);
      finishDrawing();
    }
  }
  // Without a display surface there is nothing to draw on.
  if (surfaceExists()) {
    if (d.lockScreen) d.lockScreen();
    finishDrawing();
  }
  if (fadeState_ != kNoFade && fadeCounter_ < 35) {
    fadeStep();
    fadeCounter_ += 2;
  }
}

void RMMenuRoomBase::Exit() {
  if (displayHooks().applyPalette) displayHooks().applyPalette(nullptr);
  background_.reset();
  fadeWork_.reset();
  fadeTarget_.reset();
}

void RMMenuRoomBase::startFade(int kind, std::unique_ptr<MenuPalette> palette) {
  if (kind == kFadeOut && fadeState_ != kNoFade) return;
  if (kind == kFadeIn && fadeState_ != kFadedOut) return;
  if (kind != kFadeOut && kind != kFadeIn) return;
  fadeState_ = static_cast<uint8_t>(kind);
  fadeCounter_ = 0;
  fadeTarget_ = std::move(palette);
}

void RMMenuRoomBase::applyWork() {
  if (displayHooks().applyPalette && fadeWork_) displayHooks().applyPalette(fadeWork_.get());
}

void RMMenuRoomBase::fadeStep() {
  if (!fadeWork_ && (fadeState_ == kFadingOut || fadeState_ == kFadingIn)) {
    fadeWork_ = std::make_unique<MenuPalette>();
    if (background_) *fadeWork_ = *background_;
  }
  const MenuPalette none;
  if (fadeState_ == kFadingOut) {
    const MenuPalette& from = background_ ? *background_ : none;
    if (fadeCounter_ < kFadeEnd) {
      for (int i = kFirstFaded; i <= kLastFaded; ++i) {
        for (int c = 0; c < 3; ++c) {
          uint8_t& channel = fadeWork_->colours[i][c];
          if (fadeCounter_ == 0) {
            channel = from.colours[i][c];
          } else {
            channel = channel > fadeCounter_ ? static_cast<uint8_t>(channel - fadeCounter_) : 0;
          }
        }
      }
    } else {
      // The steps take 240 off a channel; brighter channels would stay lit,
      // so the fade ends on black.
      for (int i = kFirstFaded; i <= kLastFaded; ++i) fadeWork_->colours[i] = {0, 0, 0};
      fadeState_ = kFadedOut;
    }
    applyWork();
  } else if (fadeState_ == kFadingIn) {
    if (fadeTarget_) background_ = std::move(fadeTarget_);
    const MenuPalette& to = background_ ? *background_ : none;
    if (fadeCounter_ < kFadeEnd) {
      for (int i = kFirstFaded; i <= kLastFaded; ++i) {
        for (int c = 0; c < 3; ++c) {
          uint8_t& channel = fadeWork_->colours[i][c];
          uint8_t target = to.colours[i][c];
          if (fadeCounter_ == 0) {
            channel = 0;
          } else {
            channel = target - channel > static_cast<int>(fadeCounter_)
                          ? static_cast<uint8_t>(channel + fadeCounter_)
                          : target;
          }
        }
      }
      applyWork();
    } else {
      fadeState_ = kNoFade;
      if (displayHooks().applyPalette && background_)
        displayHooks().applyPalette(background_.get());
    }
  } else {
    applyWork();
  }
}
