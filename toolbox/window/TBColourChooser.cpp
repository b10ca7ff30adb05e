#include "toolbox/window/TBColourChooser.h"

#include <map>
#include <memory>

#include "platform/KeyCodes.h"
#include "toolbox/draw/TBWinBuffer.h"
#include "toolbox/palette/TBPalette.h"
#include "toolbox/window/TBWindow.h"

namespace TBColourChooser {

namespace {

constexpr int32_t kWidth = kColumns * kCell, kHeight = kRows * kCell;
constexpr uint32_t kMarkColour = kTBRGBColour | 0x7FFF;  // white, around the marked square

struct Chooser {
  std::unique_ptr<TBWinBuffer> buffer;
  int32_t column = 0, row = 0;
  Done done;
};
std::map<uint32_t, Chooser> open;

uint32_t rgb555(uint32_t rgb) {
  return ((rgb >> 19) & 31) << 10 | ((rgb >> 11) & 31) << 5 | ((rgb >> 3) & 31);
}

void paint(plat::WindowHandle window, Chooser& c) {
  TBWinBuffer& b = *c.buffer;
  b.Clear(kTBRGBColour);
  for (int32_t row = 0; row < kRows; ++row)
    for (int32_t column = 0; column < kColumns; ++column) {
      const bool marked = column == c.column && row == c.row;
      b.SetFlags(kTBFill);
      if (marked) {
        b.SetColor(kMarkColour);
        b.DrawRect({column * kCell, row * kCell, kCell, kCell});
      }
      b.SetColor(kTBRGBColour | rgb555(BasicColour(column, row)));
      b.DrawRect({column * kCell + 2, row * kCell + 2, kCell - 4, kCell - 4});
    }
  plat::invalidateWindow(window);
}

void finish(plat::WindowHandle window, bool chosen) {
  auto it = open.find(window.id);
  if (it == open.end()) return;
  Done done = std::move(it->second.done);
  const uint32_t rgb = BasicColour(it->second.column, it->second.row);
  open.erase(it);  // the buffer lets the window go before it is destroyed
  TBWindow::Destroy(window);
  if (done) done(chosen, rgb);
}

intptr_t chooserProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam,
                     intptr_t lParam) {
  auto it = open.find(window.id);
  if (it != open.end()) {
    Chooser& c = it->second;
    const int32_t x = plat::pointX(lParam), y = plat::pointY(lParam);
    switch (message) {
      case plat::msg::LButtonDown:
      case plat::msg::LButtonDblClk:
        if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) {
          c.column = x / kCell;
          c.row = y / kCell;
          paint(window, c);
          if (message == plat::msg::LButtonDblClk) finish(window, true);
        }
        return 0;
      case plat::msg::KeyDown:
        if (wParam == plat::vk::Return) finish(window, true);
        if (wParam == plat::vk::Escape) finish(window, false);
        return 0;
      case plat::msg::Close: finish(window, false); return 0;
      case plat::msg::Destroy: {
        // Gone with its owner: nothing was chosen.
        Done done = std::move(c.done);
        open.erase(it);
        if (done) done(false, 0);
        break;
      }
      default: break;
    }
  }
  return TBWindow::ChildWindowProc(window, message, wParam, lParam);
}

}  // namespace

uint32_t BasicColour(int32_t column, int32_t row) {
  // Full colour at the top row, darker below; the last column runs from white to black.
  static constexpr uint32_t kHues[kColumns - 1] = {0xFF0000, 0xFF8000, 0xFFFF00, 0x00FF00,
                                                   0x00FFFF, 0x0000FF, 0xFF00FF};
  const uint32_t level = uint32_t(255 - row * 255 / (kRows - 1));
  if (column == kColumns - 1) return level << 16 | level << 8 | level;
  const uint32_t hue = kHues[column];
  auto scale = [&](int shift) { return (((hue >> shift) & 0xFF) * level / 255) << shift; };
  return scale(16) | scale(8) | scale(0);
}

plat::WindowHandle Open(uint32_t rgb, int32_t x, int32_t y, Done done) {
  plat::WindowHandle window = TBWindow::CreateChild(
      "Colour", chooserProc, int32_t(plat::ws::Visible | plat::ws::Caption), x, y, kWidth, kHeight);
  if (!window) return window;
  Chooser& c = open[window.id];
  c.done = std::move(done);
  // The nearest basic colour is marked.
  int32_t best = -1;
  for (int32_t row = 0; row < kRows; ++row)
    for (int32_t column = 0; column < kColumns; ++column) {
      const uint32_t b = BasicColour(column, row);
      int32_t d = 0;
      for (int shift : {16, 8, 0}) {
        const int32_t e = int32_t((b >> shift) & 0xFF) - int32_t((rgb >> shift) & 0xFF);
        d += e * e;
      }
      if (best < 0 || d < best) {
        best = d;
        c.column = column;
        c.row = row;
      }
    }
  c.buffer = std::make_unique<TBWinBuffer>(kWidth, kHeight, 16, true);
  c.buffer->SetWindow(window);
  paint(window, c);
  return window;
}

uint32_t Marked(plat::WindowHandle chooser) {
  auto it = open.find(chooser.id);
  return it == open.end() ? 0 : BasicColour(it->second.column, it->second.row);
}

}  // namespace TBColourChooser
