#include "simview/gui/GUIControl.h"

#include <cstring>

#include "Core/code/StreamIO.h"
#include "gfx/GFXFont.h"
#include "gfx/GFXSurface.h"
#include "services/display/syDisplay.h"
#include "simview/gui/GUIDrag.h"

int32_t defaultGUICallback(void*, uint32_t, GUIParam, GUIParam) { return 0; }

char* guiCopyText(const char* text) {
  if (!text) return nullptr;
  size_t n = std::strlen(text);
  char* copy = new char[n + 1];
  std::memcpy(copy, text, n + 1);
  return copy;
}

GUIControl::GUIControl() = default;

GUIControl::GUIControl(const GUIControlData& d)
    : GFXSprite(d.rect, {0, 0}, d.style),
      id(d.id),
      style(d.style),
      typeId(d.typeId),
      font(d.font),
      callback(d.callback ? d.callback : defaultGUICallback),
      text(guiCopyText(d.text)) {
  flags |= guiflag::kEnabled;
}

GUIControl::~GUIControl() { delete[] text; }

void GUIControl::setText(const char* newText) {
  delete[] text;
  text = guiCopyText(newText);
}

GUIControlData GUIControl::describe() const {
  GUIControlData d;
  d.id = id;
  d.rect = rect;
  d.style = style;
  d.typeId = typeId;
  return d;
}

bool GUIControl::writeData(StreamIO& stream) { return stream.getStatus() == StreamIO::Ready; }

void GUIControl::draw(GFXSurface* surface, const Point2I& origin) {
  RectI r = offsetRect(rect, origin);
  guiDrawPanel(surface, r, guicolour::kLight, guicolour::kDark);
  if (text && font) guiDrawText(surface, font, textFormat, r, text);
}

bool GUIControl::dragTo(const Point2I& pointer) { return guiDragTo(*this, pointer); }

GUIParam GUIControl::leftPress(GUIParam point) {
  if (!hasFlags(guiflag::kEnabled | guiflag::kHovered)) return 0;
  flags |= guiflag::kMoving | guiflag::kPressed;
  int32_t answer = notify(guimsg::kLeftDown, point, 0);
  dragAnchor = guiPoint(point);
  return answer != 0;
}

GUIParam GUIControl::hitTestWithCursor(GUIParam p1, GUIParam p2) {
  if ((flags & guiflag::kNoHitTest) || !(flags & guiflag::kVisible)) return 0;
  int32_t hit = hitTest(guiOrigin(p2), guiPoint(p1));
  notify(guimsg::kHitTest, GUIParam(id), guiParam(&hit));
  if (hit) {
    flags |= guiflag::kHovered;
    int kind = syGetCursor();
    if ((flags & guiflag::kEnabled) && kind != guicursor::kBusy && kind != guicursor::kPointing &&
        !cursorSet) {
      sySetCursor(guicursor::kPointing);
      cursorSet = 1;
    }
    return guiParam(this);
  }
  if (syGetCursor() != guicursor::kBusy && cursorSet) {
    sySetCursor(guicursor::kArrow);
    cursorSet = 0;
  }
  flags &= ~(guiflag::kHovered | guiflag::kPressed);
  return 0;
}

GUIParam GUIControl::onMessage(void* target, uint32_t message, GUIParam p1, GUIParam p2) {
  using namespace guiflag;
  if (target != this) return 0;
  switch (message) {
    case guimsg::kClose: notify(guimsg::kControlClosed, GUIParam(id), 0); return 0;
    case guimsg::kDraw: {
      if (!(flags & kVisible)) return 0;
      int32_t answer = notify(message, p1, p2);
      if (answer == 0) updateAndDraw(guiPointer<GFXSurface>(p1), guiOrigin(p2), 0);
      return answer != 0;
    }
    case guimsg::kPointerMove:
      if ((flags & (kMoving | kSizing)) && dragTo(guiPoint(p1))) return 1;
      return notify(message, p1, p2) != 0;
    case guimsg::kLeftDown: return leftPress(p1);
    case guimsg::kLeftUp:
      if (hasFlags(kEnabled | kHovered)) {
        flags &= ~kMoving;
        notify(message, p1, p2);
        if (flags & (kPressed | kDragPressed)) {
          flags &= ~(kPressed | kDragPressed);
          notify(guimsg::kClicked, GUIParam(id), 0);
        }
      }
      return 0;
    case guimsg::kRightDown: {
      flags |= kSizing | kPressed | kFocused;
      int32_t answer = notify(message, p1, p2);
      dragAnchor = guiPoint(p1);
      return answer != 0;
    }
    case guimsg::kRightUp:
      flags &= ~(kDragPressed | kMoving | kSizing | kHovered | kPressed);
      return notify(message, p1, p2) != 0;
    case guimsg::kSetSizable: setFlags(kSizable, p1 != 0); return 0;
    case guimsg::kSetMovable: setFlags(kMovable, p1 != 0); return 0;
    case guimsg::kLeftDrag:
      if (!hasFlags(kEnabled | kHovered)) return 0;
      flags |= kDragPressed;
      return leftPress(p1);
    case guimsg::kRightDrag: {
      flags |= kDragPressed | kFocused;
      int32_t answer = notify(message, p1, p2);
      dragAnchor = guiPoint(p1);
      return answer != 0;
    }
    case guimsg::kFocus:
      notify(message, p1, p2);
      if (p1 == guiParam(this)) {
        flags |= kFocused;
      } else if (p2 == guiParam(this)) {
        flags &= ~(kFocused | kPressed);
      }
      return 0;
    case guimsg::kControlCreated: notify(message, GUIParam(id), p2); return 0;
    case guimsg::kSetText:
      notify(message, p1, p2);
      setText(guiPointer<const char>(p2));
      return 0;
    case guimsg::kGetText:
      if (notify(message, p1, p2) == 0) return guiParam(text);
      return 0;
    case guimsg::kHitTest: {
      if ((flags & kNoHitTest) || !(flags & kVisible)) return 0;
      int32_t hit = hitTest(guiOrigin(p2), guiPoint(p1));
      notify(message, GUIParam(id), guiParam(&hit));
      if (hit) {
        flags |= kHovered;
        return guiParam(this);
      }
      flags &= ~(kHovered | kPressed);
      return 0;
    }
    case guimsg::kResize:
    case guimsg::kMove:
      notify(message, p1, p2);
      moveTo(guiPoint(p1));
      setSize(guiPoint(p2));
      return 0;
    case guimsg::kSetFlags: setFlags(uint32_t(p1), p2 != 0); return 0;
    default: return 0;
  }
}
