#include "shell/progress/LoadMissPopup.h"

#include "shell/frame/ShellFrame.h"
#include "shell/loop/ProgramLoop.h"
#include "shell/loop/ShellLoop.h"
#include "shell/screens/Screens.h"
#include "shell/text/KVTextControl.h"
#include "toolbox/draw/TBBuffer.h"
#include "toolbox/draw/TBDirty.h"
#include "toolbox/iface/TBIButton.h"
#include "toolbox/input/TBInput.h"

namespace progress {

namespace {

// The popup takes no part in what the user does.
uint32_t passEvents(uint32_t, uint32_t events) { return events; }

// A bar shows its picture only as far as its right edge.
void drawBar(TBHotspot* hotspot) {
  auto* bar = static_cast<TBIButton*>(hotspot);
  TBBuffer* buffer = bar->buffer;
  if (buffer == nullptr || bar->width <= 0) return;
  TBRect clip;
  buffer->GetClipRect(&clip.x, &clip.y, &clip.width, &clip.height);
  buffer->SetClipRectXYWH(bar->x, bar->y, bar->width, bar->height);
  bar->Draw();
  buffer->SetClipRectXYWH(clip.x, clip.y, clip.width, clip.height);
}

int32_t barsDrawnToTheirWidth(shell::ProgInterface*, const char*) {
  for (uint32_t id : {kLowerBar, kUpperBar})
    if (TBIButton* bar = TBIButton::Find(id)) bar->drawFunction = drawBar;
  return 0;
}

}  // namespace

bool LoadMissPopup::Open(const char* interfaceName) {
  window_ = plat::kNoWindow;
  return shell::ShowPopupInterface(interfaceName, passEvents, barsDrawnToTheirWidth,
                                   &shell::TheShellLoop(), &window_);
}

void LoadMissPopup::Close() {
  if (TBIButton* bar = TBIButton::Find(kLowerBar)) {
    const plat::WindowHandle window = TBWindowOfBuffer(bar->buffer);
    if (plat::isWindow(window)) plat::destroyWindow(window);
    shell::ShowScreen();
  }
  window_ = plat::kNoWindow;
}

void LoadMissPopup::SetCaption(const char* text) {
  shell::KVTextSetText(kCaption, text);
  if (TBIButton* caption = TBIButton::Find(kCaption)) {
    caption->Draw();
    Show(caption->buffer);
  }
}

// Each bar's right edge is its left edge and the width; what lies beyond
// it is the popup's picture again.
void LoadMissPopup::SetBarWidth(int pixels) {
  // The caption is drawn first: its erase takes the whole panel's picture.
  if (TBIButton* caption = TBIButton::Find(kCaption)) caption->Draw();
  TBBuffer* buffer = nullptr;
  for (uint32_t id : {kLowerBar, kUpperBar}) {
    TBIButton* bar = TBIButton::Find(id);
    if (bar == nullptr || bar->buffer == nullptr) continue;
    buffer = bar->buffer;
    TBIButton::EraseBackground(id);
    bar->width = pixels;
    drawBar(bar);
  }
  if (buffer != nullptr) Show(buffer);
}

void LoadMissPopup::Show(TBBuffer* buffer) {
  if (buffer == nullptr || buffer->dirty() == nullptr) return;
  buffer->dirty()->Flush(buffer);
  buffer->dirty()->Clear();
  shell::ShowScreen();
}

LoadMissPopup& loadMissPopup() {
  static LoadMissPopup popup;
  return popup;
}

}  // namespace progress
