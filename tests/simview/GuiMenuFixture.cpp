#include "GuiMenuFixture.h"

#include <algorithm>
#include <cstring>

#include "gfx/GFXBitmap.h"
#include "simview/gui/GUIDialog.h"
#include "simview/gui/GUIEditBox.h"
#include "simview/gui/GUIExtendedControls.h"
#include "simview/gui/GUIFactory.h"

namespace simviewtest {

namespace {

constexpr uint32_t kMenuId = 3000;

struct Item {
  uint32_t id, type, style;
  RectI rect;
};

// One control of every kind, in the order they are made (the last one made
// has the focus).
const Item kItems[] = {
    {1, guitype::kGroup, guiflag::kMenuLabelStyle, RectI(4, 24, 276, 250)},
    {2, guitype::kButton, guiflag::kMenuStyle, RectI(14, 40, 124, 64)},
    {3, guitype::kText, guiflag::kMenuLabelStyle | guiflag::kFramed, RectI(134, 40, 266, 64)},
    {4, guitype::kBitmap, guiflag::kMenuStyle, RectI(14, 72, 38, 96)},
    {5, guitype::kEditBox, guiflag::kMenuStyle, RectI(134, 72, 266, 90)},
    {6, guitype::kBitmapButton, guiflag::kMenuStyle, RectI(48, 72, 120, 96)},
    {7, guitype::kMenuButton, guiflag::kMenuStyle, RectI(14, 104, 124, 128)},
    {8, guitype::kTextureButton, guiflag::kMenuStyle, RectI(134, 104, 266, 128)},
    {9, guitype::kMultiColorText, guiflag::kMenuLabelStyle, RectI(14, 136, 266, 150)},
    {10, guitype::kMultiColorBlockText, guiflag::kMenuLabelStyle, RectI(14, 154, 266, 180)},
    {11, guitype::kSlider, guiflag::kMenuStyle, RectI(14, 190, 124, 202)},
    {12, guitype::kRadio, guiflag::kMenuStyle, RectI(134, 188, 266, 212)},
    {13, guitype::kCheckBox, guiflag::kMenuStyle, RectI(14, 214, 124, 230)},
};

// A picture of size w x h whose colour runs from `first` by `step` per
// pixel along the diagonal.
std::unique_ptr<GFXBitmap> pattern(int32_t w, int32_t h, int first, int step) {
  std::unique_ptr<GFXBitmap> b(GFXBitmap::create(w, h, 8));
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) b->row(y)[x] = uint8_t(first + ((x + y) * step) % 64);
  }
  return b;
}

}  // namespace

bool GuiMenuArt::load(const char* fontPath) {
  font.reset(GFXFont::loadFile(fontPath));
  texture = pattern(32, 32, 64, 1);
  face = pattern(72, 24, 128, 2);
  pressedFace = pattern(72, 24, 192, 2);
  picture = pattern(24, 24, 16, 3);
  track = pattern(110, 4, 200, 1);
  thumb = pattern(6, 12, 250, 0);
  marker = pattern(10, 10, 96, 5);
  box = pattern(12, 12, 160, 4);
  return font != nullptr;
}

GUIDialog* buildGuiMenu(GUIManager& manager, int32_t screenWidth, int32_t screenHeight) {
  GUIControlData menu;
  menu.id = kMenuId;
  menu.rect = RectI(0, 0, 280, 260);
  menu.style = guiflag::kMenuStyle;
  menu.typeId = guitype::kTextureDialog;
  GUIDialog* dialog = manager.createDialog(menu);
  if (!dialog) return nullptr;
  Point2I extent(0, 0);
  for (const Item& item : kItems) {
    GUIControlData d;
    d.id = item.id;
    d.rect = item.rect;
    d.style = item.style;
    d.typeId = item.type;
    d.parent = dialog;
    if (!manager.createControl(d)) return nullptr;
    extent.x = std::max(extent.x, item.rect.x1 + 10);
    extent.y = std::max(extent.y, item.rect.y1 + 10);
  }
  dialog->moveTo(
      {std::max(0, (screenWidth - extent.x) / 2), std::max(0, (screenHeight - extent.y) / 2)});
  dialog->setSize(extent);
  return dialog;
}

void dressGuiMenu(GUIManager& manager, const GuiMenuArt& art) {
  GUIDialog* dialog = manager.findDialog(kMenuId);
  if (!dialog) return;
  dialog->font = art.font.get();
  if (auto* textured = dynamic_cast<GUIBitmapDlg*>(dialog)) textured->setBitmap(art.texture.get());
  auto control = [&](uint32_t id, const char* text) {
    GUIControl* c = dialog->findControl(id);
    if (c) {
      c->font = art.font.get();
      c->onMessage(c, guimsg::kSetText, 0, guiParam(text));
    }
    return c;
  };
  control(1, "Flight");
  control(2, "Resume");
  if (GUIControl* c = control(3, "Mission menu")) c->setColors(255, 0);
  control(4, nullptr)->setBitmap(art.picture.get());
  if (auto* edit = dynamic_cast<GUIEditBox*>(control(5, "Pilot"))) {
    edit->framed = 1;
    edit->setAlignment(1);
  }
  control(6, "Map")->setBitmap(art.face.get());
  if (auto* b = dynamic_cast<GUIMenuButton*>(control(7, "Options"))) {
    b->setBitmap(art.face.get());
    b->pressedBitmap = art.pressedFace.get();
  }
  control(8, "Quit")->setBitmap(art.texture.get());
  if (auto* t = dynamic_cast<GUIMultiColorText*>(control(9, "Score 1250"))) {
    t->secondColor = 1;
    t->thirdColor = 2;
  }
  control(10, "Return to the airfield before the fuel runs out.");
  if (auto* s = dynamic_cast<GUISliderControl*>(control(11, nullptr))) {
    s->setBitmap(art.track.get());
    s->thumbBitmap = art.thumb.get();
    s->trackOrigin = {4, 6};
    s->thumbHotSpot = {3, 6};
    s->range = 100;
    s->position = 60;
  }
  if (auto* r = dynamic_cast<GUIRadioControl*>(control(12, nullptr))) {
    r->setBitmaps(art.marker.get(), art.box.get());
    r->setRowHeight(12);
    r->setOptionCount(2);
    r->setOptionText(0, "Easy");
    r->setOptionText(1, "Hard");
    r->selected = 1;
  }
  if (auto* c = dynamic_cast<GUICheckBoxControl*>(control(13, "Sound"))) {
    c->setBitmaps(art.marker.get(), art.box.get());
    c->checked = 1;
  }
}

}  // namespace simviewtest
