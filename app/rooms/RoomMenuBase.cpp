#include "app/rooms/RoomMenuBase.h"

#include "services/frame/FrameDisplay.h"
#include "services/input/EventHandlers.h"

#include "Core/code/ResourceStream.h"
#include "gfx/GFXBitmap.h"
#include "gfx/GFXFont.h"
#include "gfx/GFXPalette.h"
#include "gfx/GFXSurface.h"
#include "simview/gui/GUIDialog.h"
#include "simview/gui/GUIExtendedControls.h"
#include "simview/gui/GUIFactory.h"
#include "simview/gui/GUIManager.h"

namespace {

bool firstFrame = false;  // the background palette of the current menu room is installed

void finishDrawing() {
  FrameDisplay& d = frameDisplay();
  d.unlockScreen();
  d.finishFrame();
}

// Palette entries 0 and 255 keep their colours through a fade.
constexpr int kFirstFaded = 1;
constexpr int kLastFaded = 254;
constexpr uint32_t kFadeEnd = 31;

}  // namespace

bool RMMenuRoomBase::firstFrameDone() { return firstFrame; }

RMMenuRoomBase::RMMenuRoomBase() = default;
RMMenuRoomBase::~RMMenuRoomBase() { deleteCanvas(); }

void RMMenuRoomBase::Enter() {
  deleteCanvas();
  fadeTarget_.reset();
  background_.reset();
  fadeWork_.reset();
  firstFrame = false;
  frameDisplay().setMenuMode(true);
}

void RMMenuRoomBase::Frame() {
  evDispatchEvents();
  FrameDisplay& d = frameDisplay();
  if (!firstFrame && background_) {
    firstFrame = true;
    d.setPendingPalette(background_.get());
    if (d.surfaceExists()) {
      d.lockScreen();
      d.clearScreen(0);
      finishDrawing();
    }
  }
  // Without a display surface there is nothing to draw on.
  if (d.surfaceExists()) {
    d.lockScreen();
    drawCanvas();
    finishDrawing();
  }
  if (fadeState_ != kNoFade && fadeCounter_ < 35) {
    fadeStep();
    fadeCounter_ += 2;
  }
}

void RMMenuRoomBase::Exit() {
  deleteCanvas();
  frameDisplay().applyPalette(nullptr);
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
  if (fadeWork_) frameDisplay().applyPalette(fadeWork_.get());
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
      if (background_) frameDisplay().applyPalette(background_.get());
    }
  } else {
    applyWork();
  }
}

void RMMenuRoomBase::deleteCanvas() {
  canvas_.reset();  // before the font and bitmap its controls use
  canvasDialog_ = nullptr;
  font_.reset();
  bitmap_.reset();
}

void RMMenuRoomBase::drawCanvas() {
  GFXSurface* surface = frameDisplay().gfxSurface();
  if (!canvas_ || !surface) return;
  RectI none(0, 0, 0, 0);
  surface->lock();
  canvas_->sendMessage(GUITarget(), guimsg::kDraw, guiParam(surface), guiParam(&none));
  surface->unlock();
}

bool RMMenuRoomBase::buildCanvas(const char* bitmapName, const char* paletteName,
                                 const char* fontName, uint32_t dialogId, uint32_t parameter) {
  deleteCanvas();
  ResourceStream bitmapStream(bitmapName);
  std::unique_ptr<GFXBitmap> bitmap(GFXBitmap::load(&bitmapStream, 0));
  ResourceStream paletteStream(paletteName);
  std::unique_ptr<GFXPalette> palette(GFXPalette::load(&paletteStream, 0));
  ResourceStream fontStream(fontName);
  std::unique_ptr<GFXFont> font(GFXFont::load(&fontStream));
  if (!bitmap || !palette || !font) return false;

  GFXPaletteEntry entries[256] = {};
  palette->getEntries(entries);
  auto background = std::make_unique<MenuPalette>();
  for (int i = 0; i < 256; ++i) {
    background->colours[size_t(i)] = {entries[i].red, entries[i].green, entries[i].blue};
  }
  background_ = std::move(background);
  firstFrame = false;

  canvas_ = std::make_unique<GUIManager>();
  font_ = std::move(font);
  bitmap_ = std::move(bitmap);
  canvasParameter_ = parameter;
  GUIControlData data;
  data.id = dialogId;
  data.rect = RectI(0, 0, bitmap_->width, bitmap_->height);
  data.style = guiflag::kMenuStyle;
  data.typeId = guitype::kBitmapDialog;
  data.font = font_.get();
  auto* dialog = dynamic_cast<GUIBitmapDlg*>(canvas_->createDialog(data));
  if (dialog) dialog->setBitmap(bitmap_.get());
  canvasDialog_ = dialog;
  return dialog != nullptr;
}

GUIControl* RMMenuRoomBase::addControl(uint32_t id, const RectI& rect, uint32_t type,
                                       const char* text) {
  if (!canvas_ || !canvasDialog_) return nullptr;
  GUIControlData data;
  data.id = id;
  data.rect = rect;
  data.style = guiflag::kMenuStyle;
  data.typeId = type;
  data.text = text;
  data.parent = canvasDialog_;
  return canvas_->createControl(data);
}

GUIControl* RMMenuRoomBase::addButton(uint32_t id, const RectI& rect, const char* text) {
  return addControl(id, rect, guitype::kButton, text);
}

GUIControl* RMMenuRoomBase::addText(uint32_t id, const RectI& rect, const char* text) {
  return addControl(id, rect, guitype::kText, text);
}

GUISliderControl* RMMenuRoomBase::addSlider(uint32_t id, const RectI& rect) {
  return dynamic_cast<GUISliderControl*>(addControl(id, rect, guitype::kSlider, nullptr));
}

GUIControl* RMMenuRoomBase::addBitmapButton(uint32_t id, const RectI& rect, GFXBitmap* face,
                                            const char* text) {
  GUIControl* button = addControl(id, rect, guitype::kBitmapButton, text);
  if (button) button->setBitmap(face);
  return button;
}

GUIRadioControl* RMMenuRoomBase::addList(uint32_t id, const RectI& rect,
                                         const std::vector<std::string>& texts) {
  auto* list = dynamic_cast<GUIRadioControl*>(addControl(id, rect, guitype::kRadio, nullptr));
  if (!list) return nullptr;
  list->setOptionCount(uint32_t(texts.size()));
  for (size_t i = 0; i < texts.size(); ++i) list->setOptionText(uint32_t(i), texts[i].c_str());
  return list;
}
