#include "toolbox/hotspots/TBHotspot.h"

#include "toolbox/draw/TBBuffer.h"
#include "toolbox/hotspots/TBHotspotList.h"
#include "toolbox/input/TBCursor.h"
#include "toolbox/input/TBInput.h"

TBHotspot* TBHotspotList::head = nullptr;
TBHotspot* TBHotspotList::tail = nullptr;
TBHotspot* TBHotspotList::captured = nullptr;
uint32_t TBHotspotList::focus = 0;
bool TBHotspotList::changed = false;
TBHotspot* TBHotspotList::passCursor = nullptr;
bool TBHotspotList::cursorRemoved = false;

using L = TBHotspotList;

namespace {

// Sorted by descending group, then descending id.
bool goesBefore(const TBHotspot* a, const TBHotspot* b) {
  return a->group > b->group || (a->group == b->group && a->id > b->id);
}

bool registerOne(TBHotspot* h) {
  uint32_t largest = 0;
  for (TBHotspot* e = L::head; e != nullptr; e = e->next()) {
    if (h->id != 0 && e->id == h->id) return false;
    if (e->id > largest) largest = e->id;
  }
  if (h->id == 0) h->id = largest + 1;
  h->flags |= kTBHotNew;
  L::changed = true;
  if (h->buffer == nullptr) h->buffer = TBBuffer::Current();
  TBHotspot* before = L::head;
  while (before != nullptr && !goesBefore(h, before)) before = before->next();
  L::nextOf(h) = before;
  TBHotspot* after = before != nullptr ? before->previous() : L::tail;
  L::previousOf(h) = after;
  if (after != nullptr) {
    L::nextOf(after) = h;
  } else {
    L::head = h;
  }
  if (before != nullptr) {
    L::previousOf(before) = h;
  } else {
    L::tail = h;
  }
  return true;
}

void unlink(TBHotspot* h) {
  TBHotspot* before = h->previous();
  TBHotspot* after = h->next();
  if (before != nullptr) {
    L::nextOf(before) = after;
  } else {
    L::head = after;
  }
  if (after != nullptr) {
    L::previousOf(after) = before;
  } else {
    L::tail = before;
  }
  if (L::passCursor == h) {
    L::passCursor = before;
    L::cursorRemoved = true;
  }
  if (L::captured == h) L::captured = nullptr;
}

bool matches(const TBHotspot* h, uint32_t id, uint32_t group) {
  return id != 0 ? h->id == id : h->group == group;
}

template <typename Change>
uint32_t changeAll(uint32_t id, uint32_t group, Change change) {
  TBHotspot* first = TBHotspot::Find(id, group);
  if (first == nullptr) return 0;
  uint32_t previous = first->flags;
  if (id != 0) {
    change(first);
    return previous;
  }
  for (TBHotspot* h = first; h != nullptr && h->group == group; h = h->next()) change(h);
  return previous;
}

// Every animating hotspot from `from` on while the group is not below `group`
// gets a step with no input.
void animatePass(TBHotspot* from, uint32_t group) {
  TBPassScope scope;
  for (TBHotspot* h = from; h != nullptr && h->group >= group;) {
    L::passCursor = h;
    L::cursorRemoved = false;
    if (h->flags & kTBHotAnimate) TBHotspot::Process(h->id, 0);
    h = L::passCursor != nullptr ? L::passCursor->next() : L::head;
  }
}

int32_t requestCursorOf(const TBHotspot* h) {
  int32_t cursor = h->cursor == 0 || h->cursor == kTBCursorQuery ? kTBCursorArrow : h->cursor;
  return TBSetCursor(cursor, h->group);
}

}  // namespace

TBHotspot::TBHotspot(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t id,
                     uint32_t group)
    : TBRect{x, y, width, height}, id(id), group(group) {}

void TBHotspot::Move(int32_t dx, int32_t dy, bool) {
  x += dx;
  y += dy;
}

void TBHotspot::Resize(int32_t dw, int32_t dh) {
  width += dw;
  height += dh;
}

bool TBHotspot::GetFrameRect(int32_t, TBRect* rect) {
  if (rect != nullptr) *rect = *this;
  return true;
}

bool TBHotspotList::isRegistered(const TBHotspot* h) {
  for (TBHotspot* e = head; e != nullptr; e = e->next()) {
    if (e == h) return true;
  }
  return false;
}

bool TBHotspotList::mouseOver(const TBHotspot* h) {
  const TBInputFrame& in = TBInput::Frame();
  return in.mouseBuffer != nullptr && h->buffer == in.mouseBuffer &&
         h->contains(in.mouseX, in.mouseY);
}

int32_t TBHotspot::Register(TBHotspot* hotspot) {
  int32_t count = 0;
  while (hotspot != nullptr) {
    TBHotspot* following = hotspot->next_;
    hotspot->next_ = nullptr;
    hotspot->previous_ = nullptr;
    if (registerOne(hotspot)) ++count;
    hotspot = following;
  }
  return count;
}

TBHotspot* TBHotspot::Unregister(uint32_t id, uint32_t group) {
  TBHotspot* first = nullptr;
  TBHotspot* last = nullptr;
  for (TBHotspot* h = L::head; h != nullptr;) {
    TBHotspot* following = h->next_;
    if (matches(h, id, group)) {
      unlink(h);
      h->next_ = nullptr;
      h->previous_ = last;
      if (last != nullptr) {
        last->next_ = h;
      } else {
        first = h;
      }
      last = h;
      if (id != 0) break;
    }
    h = following;
  }
  return first;
}

TBHotspot* TBHotspot::Find(uint32_t id, uint32_t group) {
  for (TBHotspot* h = L::head; h != nullptr; h = h->next_) {
    if (matches(h, id, group)) return h;
  }
  return nullptr;
}

uint32_t TBHotspot::GetFlags(uint32_t id, uint32_t group) {
  TBHotspot* h = Find(id, group);
  return h != nullptr ? h->flags : 0;
}

uint32_t TBHotspot::SetFlags(uint32_t bits, uint32_t id, uint32_t group) {
  bits &= ~kTBHotNew;
  return changeAll(id, group, [bits](TBHotspot* h) { h->flags |= bits; });
}

uint32_t TBHotspot::ClearFlags(uint32_t bits, uint32_t id, uint32_t group) {
  bits &= ~kTBHotNew;
  return changeAll(id, group, [bits](TBHotspot* h) { h->flags &= ~bits; });
}

int32_t TBHotspot::SetRedraw(int32_t count, uint32_t id, uint32_t group) {
  TBHotspot* first = Find(id, group);
  if (first == nullptr) return 0;
  int32_t previous = first->redraw;
  changeAll(id, group, [count](TBHotspot* h) { h->redraw = count; });
  return previous;
}

uint32_t TBHotspot::Process(uint32_t id, uint32_t input) {
  TBHotspot* h = Find(id, 0);
  if (h == nullptr) return 0;
  uint32_t result = input;
  if (!(h->flags & kTBHotNoProcess)) {
    result = h->processFunction != nullptr ? h->processFunction(h, input) : h->Process(input);
  }
  // A hotspot that removed itself in its process step gets no logic step.
  if ((result & kTBResLogic) && Find(id, 0) == h) {
    result = h->logicFunction != nullptr ? h->logicFunction(h->id, result) : h->Logic(result);
  }
  return result;
}

void TBHotspot::ProcessAll(uint32_t minimumGroup) {
  TBPassScope scope;
  if (L::changed) {
    for (TBHotspot* h = L::head; h != nullptr; h = h->next_) h->flags &= ~kTBHotNew;
    L::changed = false;
  }
  if (TBHotspot* held = L::captured) {
    bool over = L::mouseOver(held);
    requestCursorOf(held);
    L::passCursor = held;
    L::cursorRemoved = false;
    uint32_t groupOfHeld = held->group;
    if (Process(held->id, over ? kTBInOver : 0) & kTBResConsumed) {
      animatePass(L::passCursor != nullptr ? L::passCursor->next_ : L::head, groupOfHeld);
      return;
    }
  }
  const TBInputFrame& in = TBInput::Frame();
  bool pressed = (in.buttons[kTBLeft] & kTBButtonPressed) != 0;
  bool cursorAsked = false;
  uint32_t cursorGroup = 0;
  for (TBHotspot* h = L::head; h != nullptr;) {
    if (h->group < minimumGroup || (h->flags & kTBHotNew)) break;
    L::passCursor = h;
    L::cursorRemoved = false;
    bool over = L::mouseOver(h);
    bool disabled = (h->flags & kTBHotDisabled) != 0;
    if (h->cursor != 0 && over && !disabled && !(cursorAsked && cursorGroup == h->group)) {
      TBSetCursor(h->cursor, h->group);
      cursorAsked = true;
      cursorGroup = h->group;
    }
    if (h != L::captured && !disabled && ((over && pressed) || (h->flags & kTBHotAlways))) {
      uint32_t groupOfConsumer = h->group;
      if (Process(h->id, over ? kTBInOver : 0) & kTBResConsumed) {
        animatePass(L::passCursor != nullptr ? L::passCursor->next_ : L::head, groupOfConsumer);
        return;
      }
    }
    h = L::passCursor != nullptr ? L::passCursor->next_ : L::head;
  }
}

int32_t TBHotspot::DrawAll(uint32_t id, uint32_t group) {
  TBPassScope scope;
  TBBuffer* before = TBBuffer::Current();
  int32_t count = 0;
  for (TBHotspot* h = L::tail; h != nullptr;) {
    bool draw = false, last = false;
    if (id == 0 && group == 0) {
      draw = h->redraw != 0 || (h->flags & kTBHotAnimate);
    } else if (id != 0) {
      draw = last = h->id == id || h->group == group;
    } else {
      draw = h->group == group;
    }
    L::passCursor = h;
    L::cursorRemoved = false;
    if (draw) {
      if (h->redraw != 0) --h->redraw;
      if (h->buffer != nullptr) h->buffer->MakeCurrent();
      if (h->drawFunction != nullptr) {
        h->drawFunction(h);
      } else {
        h->Draw();
      }
      ++count;
      if (last) break;
    }
    // Walking towards the head: a removed hotspot leaves the cursor on the
    // one that comes next.
    if (L::cursorRemoved) {
      h = L::passCursor;
    } else {
      h = h->previous_;
    }
  }
  if (before != nullptr) before->MakeCurrent();
  return count;
}

TBHotspot* TBHotspot::Select(TBHotspot* first, uint32_t group, uint32_t mask) {
  TBHotspot* chosen = nullptr;
  TBHotspot* last = nullptr;
  for (TBHotspot* h = first; h != nullptr; h = h->next_) {
    if ((group == 0 || h->group == group) && (mask == 0 || (h->flags & mask))) {
      h->select_ = nullptr;
      if (last != nullptr) {
        last->select_ = h;
      } else {
        chosen = h;
      }
      last = h;
    }
  }
  return chosen;
}

TBHotspot* TBHotspot::FindAt(TBHotspot* first) {
  for (TBHotspot* h = first; h != nullptr; h = h->next_) {
    if (L::mouseOver(h)) return h;
  }
  return nullptr;
}

bool TBHotspot::SetCapture(uint32_t id) {
  if (L::captured != nullptr) {
    Process(L::captured->id, kTBInLoseFocus);
    if (L::captured != nullptr) return false;
  }
  if (Find(id, 0) != nullptr) Process(id, kTBInGainFocus);
  return L::captured != nullptr;
}

void TBHotspot::ReassignOwner(TBBuffer* oldBuffer, TBBuffer* newBuffer) {
  for (TBHotspot* h = L::head; h != nullptr; h = h->next_) {
    if (h->buffer == oldBuffer) h->buffer = newBuffer;
  }
}

TBHotspot* TBHotspot::Head() { return L::head; }
TBHotspot* TBHotspot::Tail() { return L::tail; }
TBHotspot* TBHotspot::Captured() { return L::captured; }
void TBHotspot::SetCaptured(TBHotspot* hotspot) { L::captured = hotspot; }
uint32_t TBHotspot::Focus() { return L::focus; }

void TBHotspot::ResetAll() {
  L::head = L::tail = L::captured = L::passCursor = nullptr;
  L::focus = 0;
  L::changed = false;
  L::cursorRemoved = false;
}
