// The property pages of the push and edit buttons: what each shows of its
// button, and what applying it writes back.

#include <cstdio>
#include <string>

#include "toolbox/base/TBString.h"
#include "toolbox/buttons/TBEditWidget.h"
#include "toolbox/buttons/TBIEditButton.h"
#include "toolbox/buttons/TBIPushButton.h"
#include "toolbox/buttons/TBPropertyPage.h"
#include "toolbox/draw/TBWinBuffer.h"
#include "toolbox/iface/TBInterface.h"
#include "toolbox/palette/TBPalette.h"
#include "toolbox/window/TBColourChooser.h"
#include "toolbox/window/TBWindow.h"

using TBPropertyPages::Control;

namespace {

// The push button types in the order of the page's radio buttons.
constexpr uint16_t kPushTypes[] = {kTBIPush, kTBIAnimating, kTBIAutoRepeat, kTBIRollover};
constexpr uint32_t kFirstTypeRadio = 10400;

// The edit page's controls.
constexpr uint32_t kTextColourField = 10100, kBackgroundField = 10101;
constexpr uint32_t kTextSwatch = 10102, kBackgroundSwatch = 10103;
constexpr uint32_t kStyleField = 10104;
struct StyleBox {
  uint32_t id, bit;
};
constexpr StyleBox kStyleBoxes[] = {{10105, 0x20},  {10106, 0x2},     {10107, 0x1},
                                    {10108, 0x4},   {10109, 0x8},     {10110, 0x10},
                                    {10111, 0x800}, {10112, 0x800000}};

std::string textOf(plat::WindowHandle w) {
  char text[64] = {};
  plat::sendMessage(w, plat::msg::GetText, sizeof text, reinterpret_cast<intptr_t>(text));
  return text;
}
void setText(plat::WindowHandle w, const std::string& text) {
  plat::sendMessage(w, plat::msg::SetText, 0, reinterpret_cast<intptr_t>(text.c_str()));
}

// Hexadecimal after "0x" (up to the first character that is not a digit of it), else decimal.
uint32_t readNumber(const std::string& text) {
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    uint32_t value = 0;
    for (size_t i = 2; i < text.size(); ++i) {
      const char c = text[i];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) break;
      value = value << 4 | uint32_t(digit);
    }
    return value;
  }
  return uint32_t(TBAtoi(text.c_str()));
}

std::string formatted(const char* format, uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

TBIEditButton* editButtonOf(plat::WindowHandle page) {
  return dynamic_cast<TBIEditButton*>(TBPropertyPages::Button(page));
}

bool sixteenBit(const TBIEditButton* b) {
  return b == nullptr || b->buffer == nullptr || b->buffer->bytesPerPixel() != 1;
}

// A colour of the button's buffer as 0xRRGGBB, and back: RGB555 for a 16-bit
// buffer, the nearest palette index for an 8-bit one.
uint32_t rgbOf(const TBIEditButton* b, uint32_t colour) {
  if (sixteenBit(b)) {
    auto channel = [&](int shift) { return ((colour >> shift) & 31) * 255 / 31; };
    return channel(10) << 16 | channel(5) << 8 | channel(0);
  }
  const TBPalette* palette = b->buffer->palette() ? b->buffer->palette() : &TBGlobalPalette;
  const TBPaletteEntry& e = palette->entries[colour & 0xFF];
  return uint32_t(e.red) << 16 | uint32_t(e.green) << 8 | e.blue;
}
std::string colourText(const TBIEditButton* b, uint32_t rgb) {
  if (sixteenBit(b))
    return formatted("0x%04x",
                     ((rgb >> 19) & 31) << 10 | ((rgb >> 11) & 31) << 5 | ((rgb >> 3) & 31));
  const TBPalette* palette = b->buffer->palette() ? b->buffer->palette() : &TBGlobalPalette;
  return formatted("%d", uint32_t(palette->FindNearest(uint8_t(rgb >> 16), uint8_t(rgb >> 8),
                                                       uint8_t(rgb), 0, TBPalette::kEntries)));
}
std::string colourValueText(const TBIEditButton* b, uint32_t colour) {
  return formatted(sixteenBit(b) ? "0x%04x" : "%d", colour);
}

// A swatch shows its field's colour in a small buffer of its own.
void paintSwatch(plat::WindowHandle page, uint32_t swatchId, uint32_t fieldId) {
  plat::WindowHandle swatch = Control(page, swatchId);
  TBIEditButton* b = editButtonOf(page);
  if (!swatch) return;
  TBWinBuffer* buffer = TBWinBuffer::FindByWindow(swatch);
  if (buffer == nullptr) {
    const plat::WindowRect r = plat::clientRect(swatch);
    buffer = new TBWinBuffer(r.width, r.height, sixteenBit(b) ? 16 : 8, true);
    buffer->SetWindow(swatch);
    if (!sixteenBit(b) && b->buffer->palette()) buffer->SetPalette(b->buffer->palette());
  }
  const uint32_t colour = readNumber(textOf(Control(page, fieldId)));
  buffer->Clear(sixteenBit(b) ? (kTBRGBColour | (colour & 0x7FFF)) : (colour & 0xFF));
  plat::invalidateWindow(swatch);
}

void showStyle(plat::WindowHandle page, uint32_t style) {
  setText(Control(page, kStyleField), formatted("0x%08x", style));
  for (const StyleBox& box : kStyleBoxes)
    TBPropertyPages::SetChecked(Control(page, box.id), (style & box.bit) != 0);
}

void chooseColour(plat::WindowHandle page, uint32_t fieldId, uint32_t swatchId) {
  TBIEditButton* b = editButtonOf(page);
  const uint32_t current = rgbOf(b, readNumber(textOf(Control(page, fieldId))));
  const uint32_t pageId = page.id;
  TBColourChooser::Open(current, kTBCentre, kTBCentre,
                        [pageId, fieldId, swatchId](bool chosen, uint32_t rgb) {
                          const plat::WindowHandle p{pageId};
                          if (!chosen || !plat::isWindow(p)) return;
                          setText(Control(p, fieldId), colourText(editButtonOf(p), rgb));
                          paintSwatch(p, swatchId, fieldId);
                          TBPropertyPages::MarkChanged(p);
                        });
}

// The swatches' buffers go with the page.
void dropSwatches(plat::WindowHandle page) {
  for (uint32_t id : {kTextSwatch, kBackgroundSwatch})
    if (TBWinBuffer* b = TBWinBuffer::FindByWindow(Control(page, id))) delete b;
}

}  // namespace

intptr_t TBPushButtonPageProc(plat::WindowHandle page, uint32_t message, uintptr_t wParam,
                              intptr_t lParam) {
  auto* button = dynamic_cast<TBIPushButton*>(TBPropertyPages::Button(page));
  switch (message) {
    case plat::msg::InitDialog:
      for (uint32_t i = 0; i < 4; ++i)
        TBPropertyPages::SetChecked(Control(page, kFirstTypeRadio + i),
                                    button != nullptr && button->type == kPushTypes[i]);
      TBPropertyPages::ClearChanged(page);
      return 1;
    case plat::msg::Command:
      if ((wParam & 0xFFFF) >= kFirstTypeRadio && (wParam & 0xFFFF) < kFirstTypeRadio + 4)
        TBPropertyPages::MarkChanged(page);
      return 0;
    case kTBPageApply:
      if (button == nullptr || !TBPropertyPages::Changed(page)) return 1;
      for (uint32_t i = 0; i < 4; ++i)
        if (TBPropertyPages::IsChecked(Control(page, kFirstTypeRadio + i))) {
          button->type = kPushTypes[i];
          if (button->type == kTBIAnimating || button->type == kTBIRollover)
            button->flags |= kTBHotAlways;
          else
            button->flags &= ~kTBHotAlways;
        }
      button->flags |= kTBHotNew;
      TBPropertyPages::ClearChanged(page);
      return 1;
    default: return TBWindow::ChildWindowProc(page, message, wParam, lParam);
  }
}

intptr_t TBEditButtonPageProc(plat::WindowHandle page, uint32_t message, uintptr_t wParam,
                              intptr_t lParam) {
  TBIEditButton* button = editButtonOf(page);
  switch (message) {
    case plat::msg::InitDialog:
      if (button != nullptr) {
        setText(Control(page, kTextColourField), colourValueText(button, button->textColour));
        setText(Control(page, kBackgroundField), colourValueText(button, button->backgroundColour));
        showStyle(page, button->style);
        paintSwatch(page, kTextSwatch, kTextColourField);
        paintSwatch(page, kBackgroundSwatch, kBackgroundField);
      }
      TBPropertyPages::ClearChanged(page);
      return 1;
    case plat::msg::Command: {
      const uint32_t id = wParam & 0xFFFF, code = (wParam >> 16) & 0xFFFF;
      if (code == kTBEditChange && (id == kTextColourField || id == kBackgroundField)) {
        paintSwatch(page, id == kTextColourField ? kTextSwatch : kBackgroundSwatch, id);
        TBPropertyPages::MarkChanged(page);
      } else if (code == kTBEditChange && id == kStyleField) {
        TBPropertyPages::MarkChanged(page);
      } else if (code == kTBClicked && (id == kTextSwatch || id == kBackgroundSwatch)) {
        chooseColour(page, id == kTextSwatch ? kTextColourField : kBackgroundField, id);
      } else if (code == kTBClicked) {
        for (const StyleBox& box : kStyleBoxes) {
          if (box.id != id) continue;
          uint32_t style = readNumber(textOf(Control(page, kStyleField)));
          style =
              TBPropertyPages::IsChecked(Control(page, id)) ? style | box.bit : style & ~box.bit;
          showStyle(page, style);
          TBPropertyPages::MarkChanged(page);
        }
      }
      return 0;
    }
    case kTBPageApply: {
      if (button == nullptr || !TBPropertyPages::Changed(page)) return 1;
      TBIEditButton::SetColors(button->id, readNumber(textOf(Control(page, kTextColourField))),
                               readNumber(textOf(Control(page, kBackgroundField))));
      const uint32_t style = readNumber(textOf(Control(page, kStyleField)));
      if (style != button->style) {
        button->style = style;
        if (button->editWindow) {
          button->Process(kTBInDestroy);
          button->CreateEditWindow();
        }
      }
      button->flags |= kTBHotNew;
      TBPropertyPages::ClearChanged(page);
      return 1;
    }
    case plat::msg::Destroy: dropSwatches(page); break;
    default: break;
  }
  return TBWindow::ChildWindowProc(page, message, wParam, lParam);
}

int32_t TBIPushButton::GetPropertyPage(TBPropertyPage* page) {
  if (page == nullptr) return 0;
  *page = {"TBIPushButton", "TBIPushButton", TBPushButtonPageProc, this};
  return 1;
}

int32_t TBIEditButton::GetPropertyPage(TBPropertyPage* page) {
  if (page == nullptr) return 0;
  *page = {"TBIEditButton", "TBIEditButton", TBEditButtonPageProc, this};
  return 1;
}
