#pragma once
// A menu room: a room that draws a 2-D screen with a background palette,
// installed on its first frame on a black screen, and can fade its palette
// out to black and back in. A room may build a GUI canvas: a GUI manager with
// one dialog showing a background bitmap, a font and controls, drawn every
// frame.

#include "services/display/MenuPalette.h"
#include "services/frame/RoomBase.h"

#include "Core/code/Rect.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GFXBitmap;
class GFXFont;
class GUIControl;
class GUIDialog;
class GUIManager;
class GUIRadioControl;
class GUISliderControl;

class RMMenuRoomBase : public RMRoomBase {
 public:
  enum FadeState : uint8_t { kNoFade = 0, kFadingOut = 1, kFadingIn = 2, kFadedOut = 3 };
  enum FadeKind { kFadeOut = 1, kFadeIn = 2 };

  RMMenuRoomBase();
  ~RMMenuRoomBase() override;

  void Enter() override;
  void Frame() override;
  void Exit() override;

  // The canvas from resources by name: the bitmap, the palette (the room's
  // background palette) and the font; false when one of them cannot be
  // loaded, with no canvas then. Exit deletes it all.
  bool buildCanvas(const char* bitmapName, const char* paletteName, const char* fontName,
                   uint32_t dialogId, uint32_t parameter);
  // Controls on the canvas dialog, in its coordinates, with the canvas font;
  // none without a canvas.
  GUIControl* addButton(uint32_t id, const RectI& rect, const char* text);
  GUIControl* addText(uint32_t id, const RectI& rect, const char* text);
  GUISliderControl* addSlider(uint32_t id, const RectI& rect);
  GUIControl* addBitmapButton(uint32_t id, const RectI& rect, GFXBitmap* face, const char* text);
  GUIRadioControl* addList(uint32_t id, const RectI& rect, const std::vector<std::string>& texts);
  GUIManager* canvas() const { return canvas_.get(); }
  GUIDialog* canvasDialog() const { return canvasDialog_; }
  uint32_t canvasParameter() const { return canvasParameter_; }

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
  void drawCanvas();
  void deleteCanvas();
  GUIControl* addControl(uint32_t id, const RectI& rect, uint32_t type, const char* text);

  std::unique_ptr<MenuPalette> fadeTarget_;
  std::unique_ptr<MenuPalette> background_;
  std::unique_ptr<MenuPalette> fadeWork_;
  uint8_t fadeState_ = kNoFade;
  uint32_t fadeCounter_ = 0;
  std::unique_ptr<GUIManager> canvas_;
  std::unique_ptr<GFXFont> font_;
  std::unique_ptr<GFXBitmap> bitmap_;
  GUIDialog* canvasDialog_ = nullptr;  // owned by the canvas
  uint32_t canvasParameter_ = 0;
};
