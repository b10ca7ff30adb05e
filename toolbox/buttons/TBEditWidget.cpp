#include "toolbox/buttons/TBEditWidget.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/KeyCodes.h"
#include "platform/KeyState.h"
#include "platform/MessageQueue.h"
#include "toolbox/draw/TBBuffer.h"
#include "toolbox/fonts/TBFont.h"

namespace {

constexpr char kStateProperty[] = "ToolboxEditState";
constexpr uint32_t kSelectionColour = kTBRGBColour | 0x1D7F;

struct EditState {
  std::string text;
  int32_t caret = 0, anchor = 0;
  uint32_t limit = 30000;
  bool focused = false;
  TBFont* font = nullptr;  // looked up before each use, as it may go first
  int32_t scroll = 0;      // pixels of text scrolled off to the left
};

TBFont* fontOf(const EditState& s) {
  const TBResource* listed = s.font;
  return listed != nullptr && TBResource::IsValid(listed) && listed->kind() == TBFont::kKind
             ? s.font
             : nullptr;
}

int32_t lineHeightOf(const EditState& s) {
  TBFont* font = fontOf(s);
  return font != nullptr && font->lineHeight() > 0 ? font->lineHeight() : kTBEditLineHeight;
}

// The place of the caret before character i.
int32_t stopAt(const EditState& s, int32_t i) {
  TBFont* font = fontOf(s);
  if (font == nullptr) return i * kTBEditCharWidth;
  return font->GetStringWidth(std::string_view(s.text).substr(0, size_t(i)), false);
}

// The caret place nearest to x pixels from the text's start.
int32_t nearestStop(const EditState& s, int32_t x) {
  int32_t length = int32_t(s.text.size());
  int32_t previous = 0;
  for (int32_t i = 1; i <= length; ++i) {
    int32_t here = stopAt(s, i);
    if (x < (previous + here + 1) / 2) return i - 1;
    previous = here;
  }
  return length;
}

EditState* stateOf(plat::WindowHandle w) {
  return reinterpret_cast<EditState*>(plat::windowProperty(w, kStateProperty));
}

void notify(plat::WindowHandle w, uint32_t code) {
  plat::WindowHandle parent = plat::parentWindow(w);
  if (!parent) return;
  auto id = uint32_t(plat::windowProperty(w, kTBControlIdProperty)) & 0xFFFF;
  plat::sendMessage(parent, plat::msg::Command, uintptr_t(id | code << 16), intptr_t(w.id));
}

bool disabled(plat::WindowHandle w) { return (plat::windowStyle(w) & plat::ws::Disabled) != 0; }

void eraseSelection(EditState& s) {
  int32_t from = s.anchor < s.caret ? s.anchor : s.caret;
  int32_t to = s.anchor < s.caret ? s.caret : s.anchor;
  s.text.erase(size_t(from), size_t(to - from));
  s.caret = s.anchor = from;
}

bool key(plat::WindowHandle w, EditState& s, uintptr_t virtualKey) {
  bool shift = (plat::keyState(plat::vk::Shift) & 0x8000) != 0;
  int32_t length = int32_t(s.text.size());
  int32_t caret = s.caret;
  bool changed = false;
  switch (virtualKey) {
    case plat::vk::Left: caret = caret > 0 ? caret - 1 : 0; break;
    case plat::vk::Right: caret = caret < length ? caret + 1 : length; break;
    case plat::vk::Home: caret = 0; break;
    case plat::vk::End: caret = length; break;
    case plat::vk::Back:
    case plat::vk::Delete:
      if (s.anchor == s.caret) {
        if (virtualKey == plat::vk::Back && s.caret > 0) s.anchor = s.caret - 1;
        if (virtualKey == plat::vk::Delete && s.caret < length) s.anchor = s.caret + 1;
      }
      changed = s.anchor != s.caret;
      eraseSelection(s);
      if (changed) notify(w, kTBEditChange);
      return true;
    default: return false;
  }
  s.caret = caret;
  if (!shift) s.anchor = caret;
  return true;
}

void character(plat::WindowHandle w, EditState& s, uintptr_t c) {
  if (c < 32 || c == 127 || c > 255) return;
  bool hadSelection = s.anchor != s.caret;
  eraseSelection(s);
  if (s.text.size() < s.limit) {
    s.text.insert(size_t(s.caret), 1, char(c));
    s.anchor = ++s.caret;
  } else if (!hadSelection) {
    return;
  }
  notify(w, kTBEditChange);
}

intptr_t editProc(plat::WindowHandle w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  using namespace plat::msg;
  EditState* s = stateOf(w);
  switch (message) {
    case Create: {
      auto* made = new EditState;
      made->text = plat::windowText(w);
      made->caret = made->anchor = int32_t(made->text.size());
      plat::setWindowProperty(w, kStateProperty, reinterpret_cast<intptr_t>(made));
      return 0;
    }
    case NcDestroy:
      delete s;
      plat::removeWindowProperty(w, kStateProperty);
      return 0;
    default: break;
  }
  if (s == nullptr) return plat::defaultWindowProc(w, message, wParam, lParam);
  switch (message) {
    case SetText: {
      const char* text = reinterpret_cast<const char*>(lParam);
      s->text = text != nullptr ? text : "";
      if (s->text.size() > s->limit) s->text.resize(s->limit);
      s->caret = s->anchor = int32_t(s->text.size());
      plat::setWindowText(w, s->text);
      return 1;
    }
    case GetText: {
      if (wParam == 0 || lParam == 0) return 0;
      size_t n = s->text.size() < wParam - 1 ? s->text.size() : wParam - 1;
      std::memcpy(reinterpret_cast<char*>(lParam), s->text.data(), n);
      reinterpret_cast<char*>(lParam)[n] = '\0';
      return intptr_t(n);
    }
    case kTBEditGetSel: return s->anchor | s->caret << 16;
    case kTBEditSetSel: {
      auto clampTo = [s](intptr_t v) {
        int32_t length = int32_t(s->text.size());
        return v < 0 || v > length ? length : int32_t(v);
      };
      s->anchor = clampTo(intptr_t(int32_t(wParam)));
      s->caret = clampTo(lParam);
      return 1;
    }
    case kTBEditLimitText: s->limit = wParam != 0 ? uint32_t(wParam) : 30000; return 0;
    case kTBEditGetRect: {
      auto* r = reinterpret_cast<plat::WindowRect*>(lParam);
      if (r != nullptr) *r = {0, 0, plat::clientRect(w).width, lineHeightOf(*s)};
      return 0;
    }
    case SetFocus:
      s->focused = true;
      notify(w, kTBEditSetFocus);
      return 0;
    case KillFocus:
      s->focused = false;
      notify(w, kTBEditKillFocus);
      return 0;
    case LButtonDown:
    case LButtonDblClk: {
      if (disabled(w)) return 0;
      s->caret = s->anchor = nearestStop(*s, plat::pointX(lParam) + s->scroll);
      if (plat::focusedWindow() != w) plat::setFocus(w);
      return 0;
    }
    case KeyDown:
      if (!disabled(w)) key(w, *s, wParam);
      return 0;
    case Char:
      if (!disabled(w)) character(w, *s, wParam);
      return 0;
    default: return plat::defaultWindowProc(w, message, wParam, lParam);
  }
}

}  // namespace

namespace TBEditWidget {

void RegisterClass() {
  // Once registered the class simply stays.
  plat::registerWindowClass({kTBEditClass, editProc, plat::cs::DblClks});
}

void SetFont(plat::WindowHandle edit, TBFont* font) {
  if (EditState* s = stateOf(edit)) s->font = font;
}

void Paint(plat::WindowHandle edit, TBBuffer* buffer, const TBRect& area, uint32_t textColour) {
  EditState* s = stateOf(edit);
  if (s == nullptr || buffer == nullptr) return;
  s->font = buffer->GetFont();
  TBFont* font = fontOf(*s);
  const int32_t lineHeight = lineHeightOf(*s);
  const int32_t caretX = stopAt(*s, s->caret);
  if (caretX - s->scroll > area.width - 1) s->scroll = caretX - (area.width - 1);
  if (caretX < s->scroll) s->scroll = caretX;
  const int32_t textX = area.x - s->scroll;
  const int32_t textY = area.y + (area.height - lineHeight) / 2;

  TBBuffer* before = buffer->MakeCurrent();
  TBRect clip;
  buffer->GetClipRect(&clip.x, &clip.y, &clip.width, &clip.height);
  const int32_t left = std::max(area.x, clip.x), top = std::max(area.y, clip.y);
  const int32_t right = std::min(area.x + area.width, clip.x + clip.width);
  const int32_t bottom = std::min(area.y + area.height, clip.y + clip.height);
  if (right > left && bottom > top) {
    buffer->SetClipRectXYWH(left, top, right - left, bottom - top);
    uint32_t hadFill = buffer->SetFlags(kTBFill);
    uint32_t colourBefore = buffer->GetColor();
    if (s->anchor != s->caret) {
      int32_t from = stopAt(*s, std::min(s->anchor, s->caret));
      int32_t to = stopAt(*s, std::max(s->anchor, s->caret));
      buffer->SetColor(kSelectionColour);
      buffer->DrawRect({textX + from, textY, to - from, lineHeight});
    }
    buffer->SetColor(textColour);
    if (font != nullptr) font->DrawString(buffer, s->text, textX, textY);
    if (s->focused) buffer->DrawRect({textX + caretX, textY, 1, lineHeight});
    buffer->SetColor(colourBefore);
    if (!hadFill) buffer->ClearFlags(kTBFill);
    buffer->SetClipRectXYWH(clip.x, clip.y, clip.width, clip.height);
  }
  if (before != nullptr) before->MakeCurrent();
}

int32_t CaretX(plat::WindowHandle edit) {
  EditState* s = stateOf(edit);
  return s != nullptr ? stopAt(*s, s->caret) : -1;
}

int32_t Caret(plat::WindowHandle edit) {
  EditState* s = stateOf(edit);
  return s != nullptr ? s->caret : -1;
}

int32_t Anchor(plat::WindowHandle edit) {
  EditState* s = stateOf(edit);
  return s != nullptr ? s->anchor : -1;
}

}  // namespace TBEditWidget
