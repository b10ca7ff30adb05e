#include "simview/menus/DamageTestPage.h"

#include <cstring>
#include <memory>

#include "aircraft/damage/DamageZoneDef.h"
#include "gfx/GFXBitmap.h"
#include "gfx/GFXFont.h"
#include "platform/KeyCodes.h"
#include "simview/gui/GUIControl.h"
#include "simview/gui/GUIDialog.h"
#include "simview/gui/GUIExtendedControls.h"
#include "simview/gui/GUIFactory.h"
#include "simview/gui/GUIManagerInput.h"
#include "simview/menus/MenuPageParts.h"
#include "simview/menus/SimMenus.h"
#include "world/entity/Entity.h"

namespace simmenus {

namespace {

constexpr int kLastPart = aircraft::kZoneCount - 1;
constexpr int kLastLevel = kDamageTestLevels - 1;
// Both sliders run over the same track, long enough that every part has a
// pixel of its own and the position of a part reads back as that part.
constexpr int32_t kTrackLength = 2 * kLastPart;
constexpr int32_t kThumbWidth = 7, kSliderHeight = 14;
constexpr int32_t kMarkerSide = 10;
constexpr int32_t kLeft = 20, kSliderLeft = 75,
                  kNameLeft = kSliderLeft + kTrackLength + kThumbWidth + 10;
constexpr int32_t kPartRow = 35, kLevelRow = 60, kTargetRow = 85, kButtonRow = 125;
constexpr int32_t kButtonWidth = 135, kButtonHeight = 35, kButtonGap = 5;
constexpr uint32_t kLabelId = 10000;
// The page's face is colour 248: the track and an unchosen marker take the
// face's dark shade, the thumb and the chosen marker its light edge.
constexpr uint8_t kTrackColour = 13, kThumbColour = 255, kMarkerColour = 13, kChosenColour = 255;

struct PageParts {
  std::unique_ptr<GFXBitmap> track, thumb, marker, chosen;
  GUISliderControl *part = nullptr, *level = nullptr;
  GUIRadioControl* target = nullptr;
  GUIControl *partName = nullptr, *levelName = nullptr;
};
PageParts parts;

bool open() { return openSimMenuPage() == kDamageTestPage && parts.part; }

std::unique_ptr<GFXBitmap> filled(int32_t width, int32_t height, uint8_t colour) {
  std::unique_ptr<GFXBitmap> b(GFXBitmap::create(width, height, 8));
  if (b) {
    for (int32_t y = 0; y < height; ++y) std::memset(b->row(y), colour, size_t(width));
  }
  return b;
}

int valueAt(const GUISliderControl* s, int last) {
  if (!s || s->range <= 0) return 0;
  const int32_t p = s->position < 0 ? 0 : s->position > s->range ? s->range : s->position;
  return (p * last + s->range / 2) / s->range;
}

void moveTo(GUISliderControl* s, int value, int last) {
  if (!s) return;
  value = value < 0 ? 0 : value > last ? last : value;
  s->position = value * s->range / last;
}

GUISliderControl* slider(uint32_t id, int32_t top) {
  auto* s = dynamic_cast<GUISliderControl*>(makeMenuControl(
      id,
      RectI(kSliderLeft, top, kSliderLeft + kTrackLength + kThumbWidth - 1, top + kSliderHeight),
      guiflag::kMenuStyle, guitype::kSlider, nullptr, nullptr));
  if (!s) return nullptr;
  s->bitmap = parts.track.get();
  s->thumbBitmap = parts.thumb.get();
  s->trackOrigin = {kThumbWidth / 2, 0};
  s->thumbHotSpot = {kThumbWidth / 2, 0};
  s->range = kTrackLength;
  return s;
}

// Sets a text beside a slider, its rectangle fitted to the text.
void showText(GUIControl* c, const char* text) {
  if (!c || !std::strcmp(c->getText() ? c->getText() : "", text)) return;
  c->setText(text);
  GFXFont* font = menuFont();
  if (font) c->setSize({font->getStringWidth(text), font->getHeight()});
}

void step(int by) {
  GUIDialog* page = simMenuDialog();
  GUIControl* focused = page ? page->focusedControl() : nullptr;
  if (!focused) return;
  if (focused == parts.part) moveTo(parts.part, valueAt(parts.part, kLastPart) + by, kLastPart);
  if (focused == parts.level)
    moveTo(parts.level, valueAt(parts.level, kLastLevel) + by, kLastLevel);
  if (focused == parts.target) parts.target->selected = by < 0 ? 0 : 1;
}

Entity* viewedEntity() { return links().viewedEntity(); }

void press(uint32_t button) {
  if (button != kDamageApplyButton && button != kDamageDestroyAllButton &&
      button != kDamageCancelButton)
    return;
  runDamageTestButton(button, damageTestChoice(), viewedEntity());
  requestMenuClose();
}

// Left and Right move the focused slider or radio group, Enter presses the
// focused button or else the apply button; the other keys are the pages'.
int32_t pageHandler(void* object, uint32_t message, GUIParam p1, GUIParam p2) {
  if (message == guimsg::kKey && object == simMenuDialog()) {
    const uint32_t key = uint32_t(p2) & ~guiaction::kKeyModifierMark;
    if (key == plat::vk::Left || key == plat::vk::Right) {
      step(key == plat::vk::Left ? -1 : 1);
      return 1;
    }
    if (key == plat::vk::Return) {
      GUIControl* focused = simMenuDialog()->focusedControl();
      const uint32_t id = focused ? focused->id : 0;
      press(id == kDamageDestroyAllButton || id == kDamageCancelButton ? id : kDamageApplyButton);
      return 1;
    }
  }
  if (handleMenuKeys(object, message, p2)) return 1;
  if (message != guimsg::kClicked) return 0;
  press(uint32_t(p1));
  return 1;
}

}  // namespace

DamageTestChoice damageTestChoice() {
  DamageTestChoice c;
  if (!open()) return c;
  c.part = valueAt(parts.part, kLastPart);
  c.level = valueAt(parts.level, kLastLevel);
  c.target = parts.target && parts.target->selectedOption() == 1 ? DamageTestTarget::Viewed
                                                                 : DamageTestTarget::Player;
  return c;
}

void setDamageTestChoice(const DamageTestChoice& choice) {
  if (!open()) return;
  moveTo(parts.part, choice.part, kLastPart);
  moveTo(parts.level, choice.level, kLastLevel);
  if (parts.target) parts.target->selected = choice.target == DamageTestTarget::Viewed ? 1 : 0;
}

bool buildDamageTestPage() {
  parts.track = filled(kTrackLength + kThumbWidth, kSliderHeight, kTrackColour);
  parts.thumb = filled(kThumbWidth, kSliderHeight, kThumbColour);
  parts.marker = filled(kMarkerSide, kMarkerSide, kMarkerColour);
  parts.chosen = filled(kMarkerSide, kMarkerSide, kChosenColour);
  if (!newMenuDialog(pageHandler, 400, 200)) {
    releaseDamageTestPage();
    return false;
  }
  menuItem(kLabelId, {kLeft, kPartRow}, "Part");
  menuItem(kLabelId, {kLeft, kLevelRow}, "Level");
  parts.part = slider(kDamagePartSlider, kPartRow);
  parts.level = slider(kDamageLevelSlider, kLevelRow);
  parts.partName = menuItem(kDamagePartName, {kNameLeft, kPartRow}, "");
  parts.levelName = menuItem(kDamageLevelName, {kNameLeft, kLevelRow}, "");
  parts.target = dynamic_cast<GUIRadioControl*>(makeMenuControl(
      kDamageTargetRadio, RectI(kLeft, kTargetRow, kLeft + kMarkerSide, kTargetRow + kMarkerSide),
      guiflag::kMenuStyle, guitype::kRadio, menuFont(), nullptr));
  if (parts.target) {
    parts.target->setBitmaps(parts.marker.get(), parts.chosen.get());
    parts.target->setRowHeight(kMarkerSide + 4);
    parts.target->setOptionCount(2);
    parts.target->setOptionText(0, "Player");
    parts.target->setOptionText(1, "Viewed aircraft");
    parts.target->selected = 0;
  }
  const char* captions[] = {"OK", "Destroy all", "Cancel"};
  const uint32_t ids[] = {kDamageApplyButton, kDamageDestroyAllButton, kDamageCancelButton};
  for (int i = 0; i < 3; ++i) {
    const int32_t left = kLeft + i * (kButtonWidth + kButtonGap);
    menuButton(ids[i], RectI(left, kButtonRow, left + kButtonWidth, kButtonRow + kButtonHeight),
               captions[i]);
  }
  fitMenuPage(true);
  menuTitle("Damage Test");
  if (parts.part) simMenuDialog()->setFocus(parts.part);
  refreshDamageTestPage();
  return true;
}

void refreshDamageTestPage() {
  if (!open()) return;
  const DamageTestChoice c = damageTestChoice();
  showText(parts.partName, damageTestPartName(c.part));
  showText(parts.levelName, damageTestLevelLabel(c.level));
}

void releaseDamageTestPage() {
  const bool wasOpen = openSimMenuPage() == kDamageTestPage;
  parts.part = parts.level = nullptr;
  parts.target = nullptr;
  parts.partName = parts.levelName = nullptr;
  if (wasOpen) closeMenuPage();
  parts.track.reset();
  parts.thumb.reset();
  parts.marker.reset();
  parts.chosen.reset();
}

}  // namespace simmenus

void openDamageTestDialog() { openMenuPage(simmenus::kDamageTestPage); }

void closeModelessDialog() {
  if (openSimMenuPage() == simmenus::kDamageTestPage) simmenus::releaseDamageTestPage();
}
