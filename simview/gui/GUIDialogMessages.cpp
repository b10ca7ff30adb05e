// How a dialog answers the GUI messages: drawing, presses and releases,
// pointer moves and drags, keys, focus and the hit test.
#include "gfx/GFXBitmap.h"
#include "gfx/GFXFont.h"
#include "gfx/GFXSurface.h"
#include "services/display/syDisplay.h"
#include "simview/gui/GUIControl.h"
#include "simview/gui/GUIDialog.h"
#include "simview/gui/GUIDrag.h"
#include "simview/gui/GUIList.h"

// Messages enter through onMessage, which answers some in place and hands presses, releases,
// pointer moves and the hit test to helpers. The parent's position travels down as a rectangle in
// p2, and the origin is read from it unless kAbsolute selects GUIOrigin. The hit test leaves its
// findings in hoverControl and kHovered, so a later press or release acts on what the last hit
// test found. A press on the dialog itself sets a drag flag and dragAnchor, which pointerMove
// follows until the release clears the flag.
Point2I GUIDialog::originFor(GUIParam p2) const {
  return (flags & guiflag::kAbsolute) ? GUIOrigin : guiOrigin(p2);
}

void GUIDialog::draw(GFXSurface* surface, const Point2I& origin) {
  RectI r = offsetRect(rect, origin);
  guiDrawPanel(surface, r, guicolour::kLight, guicolour::kDark);
  if (title && font && (style & guiflag::kTitleBar)) {
    Point2I at(r.x0 + 10, r.y0 + 4);
    surface->drawText(font, &at, title);
    // The line runs 4 pixels below the title: with a font height of 12 the text covers r.y0 + 4 to
    // r.y0 + 16 and y is r.y0 + 20.
    int32_t y = r.y0 + font->getHeight() + 8;
    uint8_t colour =
        (flags & guiflag::kHovered) ? guicolour::kHoveredTitleLine : guicolour::kTitleLine;
    guiDrawLine(surface, r.x1 - 2, y, r.x0 + 2, y, colour);
  }
}

void GUIDialog::render(GFXSurface* surface, const Point2I& origin) {
  RectI r = offsetRect(rect, origin);
  updateAndDraw(surface, origin, 0);
  // Painting runs from the last element back to the head, so the head ends up on top. hitTestTree
  // asks from the head on, and child dialogs before controls, so what is seen on top is also asked
  // first.
  for (GUIControl* c = GUIList<GUIControl>::last(controls); c; c = c->prev) {
    c->onMessage(c, guimsg::kDraw, guiParam(surface), guiParam(&r));
  }
  for (GUIDialog* d = GUIList<GUIDialog>::last(childDialogs); d; d = d->prev) {
    d->onMessage(d, guimsg::kDraw, guiParam(surface), guiParam(&r));
  }
}

bool GUIDialog::dragTo(const Point2I& pointer) { return guiDragTo(*this, pointer); }

GUIParam GUIDialog::press(uint32_t message, GUIParam p1, GUIParam p2, uint32_t dragFlag) {
  Point2I o = originFor(p2);
  RectI r = offsetRect(rect, o);
  // The control found by the last hit test takes the press, and the dialog then starts no drag of
  // its own.
  if (GUIControl* control = hoverControl) {
    setFocus(control);
    return control->onMessage(control, message, p1, guiParam(&r));
  }
  flags |= dragFlag | guiflag::kPressed;
  // The callback gets the parent's origin in the rectangle form that children get, here with both
  // corners on the same point.
  RectI at(o, o);
  int32_t answer = notify(this, message, p1, guiParam(&at));
  // The next pointer move is measured from here: a press at (100, 50) and a move to (104, 47) give
  // a delta of (4, -3).
  dragAnchor = guiPoint(p1);
  return answer;
}

GUIParam GUIDialog::release(uint32_t message, GUIParam p1, GUIParam p2) {
  Point2I o = originFor(p2);
  RectI r = offsetRect(rect, o);
  uint32_t drag = message == guimsg::kLeftUp ? guiflag::kMoving : guiflag::kSizing;
  // The drag ends before anyone is told of the release, whatever they answer.
  flags &= ~(drag | guiflag::kPressed);
  GUIParam result = 0;
  if (flags & guiflag::kHovered) {
    RectI at(o, o);
    result = notify(this, message, p1, guiParam(&at));
  }
  // A release is offered to the callback, child dialogs and controls in turn until one answers
  // nonzero. It does not go straight to hoverControl as a press does.
  for (GUIDialog* d = childDialogs; d && result == 0; d = d->next) {
    result = d->onMessage(d, message, p1, guiParam(&r));
  }
  for (GUIControl* c = controls; c && result == 0; c = c->next) {
    result = c->onMessage(c, message, p1, guiParam(&r));
  }
  return result;
}

GUIParam GUIDialog::pointerMove(GUIParam p1, GUIParam p2) {
  Point2I o = originFor(p2);
  RectI r = offsetRect(rect, o);
  // Only a nonzero answer to the move or resize message ends the work here. GUIDialog::onMessage
  // answers both with 0, so after such a drag step the pointer move still goes on to the children.
  if ((flags & (guiflag::kMoving | guiflag::kSizing)) && dragTo(guiPoint(p1))) return 1;
  GUIParam result = 0;
  // Every child dialog hears the move, even after one has answered. The controls are asked only
  // when no child dialog answered, and only up to the first answer.
  for (GUIDialog* d = childDialogs; d; d = d->next) {
    result |= d->onMessage(d, guimsg::kPointerMove, p1, guiParam(&r));
  }
  for (GUIControl* c = controls; c && result == 0; c = c->next) {
    result = c->onMessage(c, guimsg::kPointerMove, p1, guiParam(&r));
  }
  if (result == 0) {
    RectI at(o, o);
    result = notify(this, guimsg::kPointerMove, p1, guiParam(&at));
  }
  return result;
}

// The answer is the dialog that owns the hit, this one or a nested one, or 0. A control is never
// returned: it is left in its dialog's hoverControl, where GUIManager::trackHover reads it.
GUIParam GUIDialog::hitTestTree(GUIParam p1, GUIParam p2) {
  if (!(flags & guiflag::kVisible)) return 0;
  Point2I o = originFor(p2);
  RectI r = offsetRect(rect, o);
  GUIParam deeper = 0;
  activeChild = nullptr;
  for (GUIDialog* d = childDialogs; d; d = d->next) {
    if (GUIParam answer = d->onMessage(d, guimsg::kHitTest, p1, guiParam(&r))) {
      deeper = answer;
      activeChild = d;
      break;
    }
  }
  // The old control loses its hover flag even when a child dialog was hit, since the search for a
  // new one is then skipped.
  if (hoverControl) hoverControl->flags &= ~guiflag::kHovered;
  hoverControl = nullptr;
  if (!deeper) {
    for (GUIControl* c = controls; c; c = c->next) {
      if (c->onMessage(c, guimsg::kHitTest, p1, guiParam(&r))) {
        hoverControl = c;
        deeper = guiParam(this);
        break;
      }
    }
  }
  int32_t hit = GFXSprite::hitTest(o, guiPoint(p1));
  // The callback gets the address of hit and can overrule the geometry before the result is used.
  notify(this, guimsg::kHitTest, GUIParam(id), guiParam(&hit));
  bool movable = (flags & guiflag::kMovable) != 0;
  if (hit) {
    if (syGetCursor() != guicursor::kBusy && movable) {
      // cursorSet records that this dialog changed the cursor, so that leaving it restores the
      // arrow only in that case. A busy cursor is left alone both ways.
      cursorSet = 1;
      sySetCursor((flags & guiflag::kMoving) ? guicursor::kMoving : guicursor::kMovable);
    }
    flags |= guiflag::kHovered;
    return deeper ? deeper : guiParam(this);
  }
  if (syGetCursor() != guicursor::kBusy && movable && cursorSet) {
    sySetCursor(guicursor::kArrow);
    cursorSet = 0;
  }
  flags &= ~guiflag::kHovered;
  // A child that reaches outside this dialog can still be hit, so its answer is returned although
  // the dialog itself was missed.
  return deeper;
}

// The parameters go down unchanged, without this dialog's rectangle in p2, and the children's
// answers are dropped.
GUIParam GUIDialog::passOn(uint32_t message, GUIParam p1, GUIParam p2) {
  for (GUIDialog* d = childDialogs; d; d = d->next) d->onMessage(d, message, p1, p2);
  for (GUIControl* c = controls; c; c = c->next) c->onMessage(c, message, p1, p2);
  return 0;
}

GUIParam GUIDialog::onMessage(void* target, uint32_t message, GUIParam p1, GUIParam p2) {
  using namespace guiflag;
  switch (message) {
    // p1 names the object gaining the focus and p2 the one losing it. When neither is this dialog
    // the flag stays as it is, but the callback still hears of it.
    case guimsg::kManagerFocus:
      if (p1 == guiParam(this)) {
        flags |= kFocused;
      } else if (p2 == guiParam(this)) {
        flags &= ~kFocused;
      }
      notify(target, message, p1, p2);
      return 0;
    case guimsg::kSetPressed: setFlags(kPressed, p1 != 0); return 0;
    case guimsg::kClose: notify(this, guimsg::kDialogClosed, GUIParam(id), 0); return 0;
    case guimsg::kDraw: {
      if (!(flags & kVisible)) return 0;
      Point2I o = originFor(p2);
      render(guiPointer<GFXSurface>(p1), o);
      RectI at(o, o);
      notify(target, message, p1, guiParam(&at));
      return 0;
    }
    case guimsg::kPointerMove: return pointerMove(p1, p2);
    case guimsg::kLeftDown:
    case guimsg::kLeftDrag: return press(message, p1, p2, kMoving);
    case guimsg::kRightDown:
    case guimsg::kRightDrag: return press(message, p1, p2, kSizing);
    case guimsg::kLeftUp:
    case guimsg::kRightUp: return release(message, p1, p2);
    case guimsg::kSetSizable: setFlags(kSizable, p1 != 0); return passOn(message, p1, p2);
    case guimsg::kSetMovable: setFlags(kMovable, p1 != 0); return passOn(message, p1, p2);
    // Only the head of each list gets the key, so the order of the lists decides who receives
    // typing.
    case guimsg::kKey:
      if (childDialogs) childDialogs->onMessage(childDialogs, message, p1, p2);
      if (controls) controls->onMessage(controls, message, p1, p2);
      notify(target, message, p1, p2);
      return 0;
    // Next means the second control and previous the last, counted from the head. With child
    // dialogs present, the first of them decides instead.
    case guimsg::kFocusNext:
      if (childDialogs) return childDialogs->onMessage(target, message, p1, p2);
      if (controls && controls->next) setFocus(controls->next);
      return 0;
    case guimsg::kFocusPrevious:
      if (childDialogs) return childDialogs->onMessage(target, message, p1, p2);
      if (controls) setFocus(GUIList<GUIControl>::last(controls));
      return 0;
    case guimsg::kDialogCreated: notify(target, message, GUIParam(id), p2); return 0;
    case guimsg::kSetText:
      // The callback runs before the title changes, so it still finds the old one.
      notify(target, message, p1, p2);
      setTitle(guiPointer<const char>(p2));
      return 0;
    case guimsg::kGetText: return 0;
    case guimsg::kHitTest: return hitTestTree(p1, p2);
    // Both messages carry the position in p1 and the extent in p2, as guiDragTo fills them, so one
    // body serves both.
    case guimsg::kResize:
    case guimsg::kMove:
      notify(target, message, p1, p2);
      moveTo(guiPoint(p1));
      setSize(guiPoint(p2));
      return 0;
    // kFocus has no case of its own, so the one GUIManager::setActiveDialog sends to a dialog goes
    // down to its children from here.
    default: return passOn(message, p1, p2);
  }
}

void GUIBitmapDlg::draw(GFXSurface* surface, const Point2I& origin) {
  if (!bitmap) return;
  Point2I at(rect.x0 + origin.x, rect.y0 + origin.y);
  surface->drawBitmap(bitmap, &at);
}

// draw paints the picture unscaled, so the dialog takes the picture's size. A null picture keeps
// the old size and paints nothing.
void GUIBitmapDlg::setBitmap(GFXBitmap* picture) {
  bitmap = picture;
  if (picture) setSize({picture->width, picture->height});
}

void GUITextureDlg::draw(GFXSurface* surface, const Point2I& origin) {
  if (!bitmap) return;
  Point2I at(rect.x0 + origin.x, rect.y0 + origin.y);
  Point2I extent = getSize();
  surface->drawBitmapStretch(bitmap, &at, &extent);
}

// The size stays as it is, because draw stretches the picture to the dialog.
void GUITextureDlg::setBitmap(GFXBitmap* picture) { bitmap = picture; }
