// The property pages' windows: their layouts, their check boxes, radio
// buttons and swatches, and the state a page keeps.

#include "toolbox/buttons/TBPropertyPage.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "toolbox/buttons/TBEditWidget.h"
#include "toolbox/pump/TBProcessMessages.h"
#include "toolbox/window/TBWindow.h"

namespace {

constexpr char kCheckClass[] = "TBCheck", kRadioClass[] = "TBRadio", kSwatchClass[] = "TBSwatch";
constexpr char kCheckedProperty[] = "ToolboxChecked";
constexpr char kButtonProperty[] = "ToolboxPageButton";
constexpr char kChangedProperty[] = "ToolboxPageChanged";

enum class Kind { Edit, Check, Radio, Swatch };
struct ControlSpec {
  uint32_t id;
  Kind kind;
  int32_t x, y, width, height;
};
struct Layout {
  const char* name;
  int32_t width, height;
  std::vector<ControlSpec> controls;
};

// Our layouts of the pages the buttons name.
const std::vector<Layout>& layouts() {
  static const std::vector<Layout> all = {
      {"TBIPushButton",
       160,
       80,
       {{10400, Kind::Radio, 8, 8, 140, 14},
        {10401, Kind::Radio, 8, 24, 140, 14},
        {10402, Kind::Radio, 8, 40, 140, 14},
        {10403, Kind::Radio, 8, 56, 140, 14}}},
      {"TBIEditButton",
       220,
       150,
       {{10100, Kind::Edit, 8, 8, 80, 14},
        {10102, Kind::Swatch, 96, 8, 14, 14},
        {10101, Kind::Edit, 8, 26, 80, 14},
        {10103, Kind::Swatch, 96, 26, 14, 14},
        {10104, Kind::Edit, 8, 44, 100, 14},
        {10105, Kind::Check, 8, 62, 100, 14},
        {10106, Kind::Check, 112, 62, 100, 14},
        {10107, Kind::Check, 8, 78, 100, 14},
        {10108, Kind::Check, 112, 78, 100, 14},
        {10109, Kind::Check, 8, 94, 100, 14},
        {10110, Kind::Check, 112, 94, 100, 14},
        {10111, Kind::Check, 8, 110, 100, 14},
        {10112, Kind::Check, 112, 110, 100, 14}}},
  };
  return all;
}

uint32_t idOf(plat::WindowHandle control) {
  return uint32_t(plat::windowProperty(control, kTBControlIdProperty)) & 0xFFFF;
}

void tellPage(plat::WindowHandle control) {
  plat::sendMessage(plat::parentWindow(control), plat::msg::Command,
                    uintptr_t(idOf(control) | kTBClicked << 16), intptr_t(control.id));
}

intptr_t controlProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam,
                     intptr_t lParam) {
  if (message == plat::msg::LButtonDown) {
    TBPropertyPages::Click(window);
    return 0;
  }
  return plat::defaultWindowProc(window, message, wParam, lParam);
}

void registerClasses() {
  for (const char* name : {kCheckClass, kRadioClass, kSwatchClass})
    plat::registerWindowClass({name, controlProc, 0});
  TBEditWidget::RegisterClass();
}

}  // namespace

namespace TBPropertyPages {

plat::WindowHandle Create(const TBPropertyPage& page, plat::WindowHandle parent) {
  if (page.procedure == nullptr || page.templateName == nullptr) return plat::kNoWindow;
  const Layout* layout = nullptr;
  for (const Layout& l : layouts())
    if (std::strcmp(l.name, page.templateName) == 0) layout = &l;
  if (layout == nullptr) return plat::kNoWindow;
  registerClasses();
  if (!parent) parent = TBMainWindow;
  char className[40];
  std::snprintf(className, sizeof className, "TBPage%p", reinterpret_cast<void*>(page.procedure));
  plat::registerWindowClass({className, page.procedure, plat::cs::DblClks});
  plat::WindowHandle window =
      plat::createWindow(className, page.templateName, plat::ws::Child | plat::ws::Visible, 0, 0,
                         layout->width, layout->height, parent);
  if (!window) return window;
  plat::setWindowProperty(window, kButtonProperty, reinterpret_cast<intptr_t>(page.button));
  for (const ControlSpec& c : layout->controls) {
    const char* cls = c.kind == Kind::Edit    ? kTBEditClass
                      : c.kind == Kind::Check ? kCheckClass
                      : c.kind == Kind::Radio ? kRadioClass
                                              : kSwatchClass;
    plat::WindowHandle control = plat::createWindow(cls, "", plat::ws::Child | plat::ws::Visible,
                                                    c.x, c.y, c.width, c.height, window);
    if (control) plat::setWindowProperty(control, kTBControlIdProperty, intptr_t(c.id));
  }
  plat::sendMessage(window, plat::msg::InitDialog, 0, reinterpret_cast<intptr_t>(&page));
  return window;
}

plat::WindowHandle Control(plat::WindowHandle page, uint32_t id) {
  for (plat::WindowHandle c : plat::childWindows(page))
    if (idOf(c) == id) return c;
  return plat::kNoWindow;
}

bool IsChecked(plat::WindowHandle control) {
  return plat::windowProperty(control, kCheckedProperty) != 0;
}

void SetChecked(plat::WindowHandle control, bool checked) {
  plat::setWindowProperty(control, kCheckedProperty, checked ? 1 : 0);
}

void Click(plat::WindowHandle control) {
  const std::string cls = plat::windowClassName(control);
  if (cls == kCheckClass) {
    SetChecked(control, !IsChecked(control));
  } else if (cls == kRadioClass) {
    for (plat::WindowHandle other : plat::childWindows(plat::parentWindow(control)))
      if (plat::windowClassName(other) == kRadioClass) SetChecked(other, other == control);
  } else if (cls != kSwatchClass) {
    return;
  }
  tellPage(control);
}

TBHotspot* Button(plat::WindowHandle page) {
  return reinterpret_cast<TBHotspot*>(plat::windowProperty(page, kButtonProperty));
}

bool Changed(plat::WindowHandle page) { return plat::windowProperty(page, kChangedProperty) != 0; }

void MarkChanged(plat::WindowHandle page) {
  plat::setWindowProperty(page, kChangedProperty, 1);
  plat::sendMessage(plat::parentWindow(page), kTBPageChanged, uintptr_t(page.id), 0);
}

void ClearChanged(plat::WindowHandle page) { plat::setWindowProperty(page, kChangedProperty, 0); }

}  // namespace TBPropertyPages
