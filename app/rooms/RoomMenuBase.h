#pragma once
// A menu room: a room that draws a 2-D screen with a background palette,
// installed on its first frame on a black screen, and can fade its palette
// out to black and back in. The GUI canvas (background bitmap, font and
// controls) joins when the in-flight GUI and the graphics classes exist.

#include "app/display/MenuPalette.h"
#include "app/frame/RoomBase.h"

#include <array>
#include <cstdint>
#include <memory>

class RMMenuRoomBase : public RMRoomBase {
 public:
  enum FadeState : uint8_t { kNoFade = 0, kFadingOut = 1, kFadingIn = 2, kFadedOut = 3 };
  enum FadeKind { kFadeOut = 1, kFadeIn = 2 };

  void Enter() override;
  void Frame() override;
  void Exit() override;

  // Fade out starts only with no fade under way, fade in only once faded out;
  // the palette becomes the fade target (what a fade-in ends on).
  void startFade(int kind, std::unique_ptr<MenuPalette> palette);
  // One step of the fade (the frame runs one per frame while the counter is below 35).
  void fadeStep();

  void setBackgroundPalette(std::unique_ptr<MenuPalette> palette) {
    background_ = std::move(palette);
  }
  const MenuPalette* backgroundPalette() const { return background_.get(); }
  const MenuPalette* fadePalette() const { return fadeWork_.get(); }
  uint8_t fadeState() const { return fadeState_; }
  uint32_t fadeCounter() const { return fadeCounter_; }

  // Shared by all menu rooms: whether the current one installed its palette.
  static bool firstFrameDone();

 private:
  void applyWork();

  std::unique_ptr<MenuPalette> fadeTarget_;
  std::unique_ptr<MenuPalette> background_;
  std::unique_ptr<MenuPalette> fadeWork_;
  uint8_t fadeState_ = kNoFade;
  uint32_t fadeCounter_ = 0;
};
