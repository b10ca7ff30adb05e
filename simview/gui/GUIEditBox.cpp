/*
 * Setting, typing and deleting text all work on one heap buffer of maxLength + 1 bytes, which is
 * what lets typeKey append in place. Keys, focus changes and hit tests arrive through onMessage.
 * Gaining the focus switches the edit input context on and sets kFocused; that flag then tells
 * draw to show the caret and the destructor to switch the context off.
 */
#include "simview/gui/GUIEditBox.h"

#include <cstring>

#include "gfx/GFXFont.h"
#include "gfx/GFXSurface.h"
#include "platform/Clock.h"
#include "services/display/syDisplay.h"
#include "services/input/RemapContexts.h"
#include "simview/gui/GUIBasicControls.h"
#include "simview/gui/GUIManagerInput.h"

namespace {

// One blink clock for every edit box.
uint32_t blinkStart = 0;

// Keys reported to the callback instead of typed: tab, enter, escape, page
// up, page down, end, home, left, right, insert, delete.
bool isReportedKey(uint32_t key) {
  switch (key) {
    case 9:
    case 13:
    case 27:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 39:
    case 45:
    case 46: return true;
    default: return false;
  }
}

constexpr uint32_t kBackspace = 8;

// The caller owns the result and frees it with delete[]. With maxLength 3, "hello" becomes "hel"
// in 4 bytes. Callers delete their old text only after this copy, so from may point into it.
char* newBuffer(uint32_t maxLength, const char* from) {
  char* buffer = new char[maxLength + 1];
  size_t n = from ? std::strlen(from) : 0;
  if (n > maxLength) n = maxLength;
  if (n) std::memcpy(buffer, from, n);
  buffer[n] = 0;
  return buffer;
}

}  // namespace

// The cast keeps characters from 128 up printable where char is signed: 0xE9 counts as 233, not
// -23.
bool isPrintableChar(char character) { return uint8_t(character) >= 32; }

GUIEditBox::GUIEditBox(const GUIControlData& data) : GUIControl(data) {
  // The base class's text is exchanged for a buffer of full length, 129 bytes by default, so that
  // typing has room.
  char* cut = newBuffer(maxLength, text);
  delete[] text;
  text = cut;
}

GUIEditBox::~GUIEditBox() {
  // A box deleted while focused gets no message about losing the focus, so the context is switched
  // off here.
  if (flags & guiflag::kFocused) evDeactivateContext(guiaction::kEditContext);
}

void GUIEditBox::setText(const char* newText) {
  char* buffer = newBuffer(maxLength, newText);
  delete[] text;
  text = buffer;
}

void GUIEditBox::setMaxLength(uint32_t n) {
  char* buffer = newBuffer(n, text);
  delete[] text;
  text = buffer;
  // The limit must change together with the buffer, since typeKey takes maxLength as the room it
  // has.
  maxLength = n;
}

void GUIEditBox::typeKey(uint8_t character, uint32_t keyCode) {
  if (!(flags & guiflag::kEnabled)) return;
  size_t n = std::strlen(text);
  if (keyCode == kBackspace) {
    if (n > 0) text[n - 1] = 0;
    return;
  }
  // The test is on the key code, not the character: key code 46 is reported, while a full stop,
  // character 46, is typed when it comes with another key code.
  if (isReportedKey(keyCode)) {
    notify(guimsg::kEditKey, GUIParam(id), GUIParam(keyCode));
    return;
  }
  // With maxLength 128 the last accepted character finds n at 127 and writes indexes 127 and 128,
  // the end of the buffer.
  if (!isPrintableChar(char(character)) || n >= maxLength) return;
  if (font) {
    char one[2] = {char(character), 0};
    // The text never scrolls: a character that would make it wider than the box is dropped.
    if (font->getStringWidth(one) + font->getStringWidth(text) > rect.x1 - rect.x0) return;
  }
  text[n] = char(character);
  text[n + 1] = 0;
}

void GUIEditBox::draw(GFXSurface* surface, const Point2I& origin) {
  if (!text || !font) return;
  GUIFontColours colours(font, int32_t(foreColor),
                         backColor != foreColor ? int32_t(backColor) : font->backColour);
  RectI r = offsetRect(rect, origin);
  if (framed) surface->drawRect(&r, uint8_t(foreColor));
  r = insetRect(r, 1);
  int32_t drawn;
  if (textFormat & 8) {
    font->alignFlags = textFormat;
    drawn = surface->drawTextAligned(font, &r, text);
  } else {
    // The point text entry places the top of the text, not its baseline:
    // the line is centred on the box's middle.
    Point2I at(r.x0, r.y0 + (r.y1 - r.y0) / 2 - font->getStringHeight(text) / 2);
    drawn = surface->drawText(font, &at, text);
  }
  // -1 is no position, so the caret then falls back on an edge or the middle of the box, as
  // textFormat says.
  if (drawn != -1) {
    caretX = drawn + 1;
  } else {
    caretX = (textFormat & 1)   ? r.x0
             : (textFormat & 2) ? r.x1
             : (textFormat & 4) ? (r.x0 + r.x1) / 2
                                : 0;
  }
  if (!(flags & guiflag::kFocused)) return;
  // The caret shows at 250 ms and is hidden at 450. The first draw past 600 only restarts the
  // clock, and the caret returns with the next draw.
  uint32_t t = uint32_t(plat::tickDiff(plat::tickMs(), blinkStart));
  if (t < kCaretShownMs) {
    RectI caret(caretX, r.y0, caretX + 1, r.y1);
    surface->drawRect(&caret, uint8_t(foreColor));
  } else if (t > kCaretCycleMs) {
    blinkStart = plat::tickMs();
  }
}

GUIParam GUIEditBox::hitTestBox(GUIParam p1, GUIParam p2) {
  if (!(flags & guiflag::kVisible)) return 0;
  int32_t hit = hitTest(guiOrigin(p2), guiPoint(p1));
  notify(guimsg::kHitTest, GUIParam(id), guiParam(&hit));
  int kind = syGetCursor();
  if (hit) {
    flags |= guiflag::kHovered;
    if ((flags & guiflag::kEnabled) && kind != guicursor::kBusy && kind != guicursor::kPointing) {
      sySetCursor(guicursor::kPointing);
      cursorSet = 1;
    }
    return guiParam(this);
  }
  flags &= ~(guiflag::kHovered | guiflag::kPressed);
  // Only a cursor that this box set is put back, and never over a busy one.
  if (kind != guicursor::kBusy && cursorSet) {
    sySetCursor(guicursor::kArrow);
    cursorSet = 0;
  }
  return 0;
}

GUIParam GUIEditBox::onMessage(void* target, uint32_t message, GUIParam p1, GUIParam p2) {
  // The box answers only messages addressed to itself, so senders must pass it as the target.
  if (target != this) return 0;
  switch (message) {
    case guimsg::kLeftDown: return notify(message, p1, p2) != 0;
    case guimsg::kKey: typeKey(uint8_t(p1 & 0xFF), uint32_t(p2)); return 0;
    case guimsg::kFocus:
      notify(message, p1, p2);
      if (p1 == guiParam(this)) {
        evActivateContext(guiaction::kEditContext);
        flags |= guiflag::kFocused;
      } else if (p2 == guiParam(this)) {
        evDeactivateContext(guiaction::kEditContext);
        flags &= ~(guiflag::kFocused | guiflag::kPressed);
        // The flags are already cleared when the callback hears of the click and reads the text.
        notify(guimsg::kClicked, GUIParam(id), 0);
      }
      return 0;
    case guimsg::kHitTest: return hitTestBox(p1, p2);
    case guimsg::kSetText:
      // Through the box's own buffer, so that typing after it stays inside.
      notify(message, p1, p2);
      setText(guiPointer<const char>(p2));
      return 0;
    default: return GUIControl::onMessage(target, message, p1, p2);
  }
}
