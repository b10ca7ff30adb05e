// How the manager routes messages and turns input actions into them.
#include "services/display/syDisplay.h"
#include "services/input/InputEvent.h"
#include "simview/gui/GUIControl.h"
#include "simview/gui/GUIDialog.h"
#include "simview/gui/GUIList.h"
#include "simview/gui/GUIManager.h"
#include "simview/gui/GUIManagerInput.h"

namespace {

// Shared by all managers, and asked only while one is current. A true answer swallows the event.
GUIManager::InputFilter inputFilter = nullptr;
int32_t areaWidth = 0, areaHeight = 0;

// The pointer position between its two axis actions; each axis is marked
// when it arrives, so that column 0 and row 0 move the pointer too.
struct PendingPointer {
  Point2I at{0, 0};
  bool hasX = false, hasY = false;
} pending;

// Zero selects the display's size, separately for each axis.
int32_t pointerWidth() { return areaWidth ? areaWidth : syGetScreenWidth(); }
int32_t pointerHeight() { return areaHeight ? areaHeight : syGetScreenHeight(); }

}  // namespace

void guiSetPointerArea(int32_t width, int32_t height) {
  areaWidth = width;
  areaHeight = height;
}

void GUIManager::setInputFilter(InputFilter filter) { inputFilter = filter; }

// The result is 0 on every path, so it does not tell the caller whether the GUI used the event.
int GUIManager::handleInputEvent(const InputEvent& event) {
  GUIManager* manager = current();
  if (!manager || (inputFilter && inputFilter(event))) return 0;
  // Serves as the p2 of pointer messages: top-level objects measure from origin 0, 0. It is a
  // local, so receivers must not keep its address.
  const RectI none{0, 0, 0, 0};
  auto w = float(pointerWidth()), h = float(pointerHeight());
  switch (event.code) {
    case guiaction::kPointerX:
    case guiaction::kPointerY: {
      if (event.code == guiaction::kPointerX) {
        // The event carries a fraction of the area: 0.5 on a width of 640 gives column 320.
        pending.at.x = syFloatToInt(w * event.value);
        pending.hasX = true;
      } else {
        pending.at.y = syFloatToInt(h * event.value);
        pending.hasY = true;
      }
      // A move goes out only once both axes have arrived. The pair is cleared before sending, so
      // the next move needs both again; a repeated axis just replaces its earlier value.
      if (pending.hasX && pending.hasY) {
        Point2I point = pending.at;
        pending = {};
        manager->sendMessage(GUITarget(), guimsg::kPointerMove, guiParam(&point), guiParam(&none));
      }
      return 0;
    }
    case guiaction::kTypedKey: {
      // The low byte is sign-extended, so character 0xE9 arrives as -23, not 233.
      auto character = GUIParam(int8_t(uint8_t(event.character & 0xFF)));
      uint32_t key = event.key;
      if (event.flags & guiaction::kKeyModifierBit) key |= guiaction::kKeyModifierMark;
      manager->sendMessage(GUITarget(), guimsg::kKey, character, GUIParam(key));
      return 0;
    }
    default: break;
  }
  // Indexed by the distance from kLeftUp, so this order must follow the action codes from kLeftUp
  // to kRightDrag. The range check below must come before the lookup.
  static constexpr uint32_t kButtonMessages[] = {
      guimsg::kLeftUp,     guimsg::kRightUp,     guimsg::kLeftDown, guimsg::kRightDown,
      guimsg::kLeftDouble, guimsg::kRightDouble, guimsg::kLeftDrag, guimsg::kRightDrag};
  if (event.code < guiaction::kLeftUp || event.code > guiaction::kRightDrag) return 0;
  Point2I point(syFloatToInt(w * event.pointerX()), syFloatToInt(h * event.pointerY()));
  manager->sendMessage(GUITarget(), kButtonMessages[event.code - guiaction::kLeftUp],
                       guiParam(&point), guiParam(&none));
  return 0;
}

// Changes the caller's point in place, so it must run just once per message. With the clip corner
// at 10, 20, the point 50, 60 becomes 40, 40.
void GUIManager::convert(GUIParam point) const {
  if (Point2I* p = guiPointer<Point2I>(point)) *p -= clipRect.upperLeft();
}

// Moves the pointer's dialog to the front of the top level, then does the same for the active
// child at each level below it.
void GUIManager::raise() {
  if (!pointerDialog) return;
  GUIList<GUIDialog>::moveToFront(pointerDialog, dialogs);
  for (GUIDialog* d = pointerDialog; d->activeChild; d = d->activeChild) {
    GUIList<GUIDialog>::moveToFront(d->activeChild, d->childDialogs);
  }
}

bool GUIManager::press(uint32_t message, GUIParam p1, GUIParam p2) {
  convert(p1);
  // The receiver comes from the last hover tracking, not from the point of this press. It is held
  // in a local, so it stays the same even if activation changes hoverDialog. Loose controls get
  // the press only when no dialog is hovered.
  if (GUIDialog* d = hoverDialog) {
    raise();
    setActiveDialog(d, d->hoverControl);
    return d->onMessage(d, message, p1, p2) != 0;
  }
  if (GUIControl* c = hoverControl) return c->onMessage(c, message, p1, p2) != 0;
  return false;
}

// The target matters only for kFocus; other messages go by the manager's own hover, activation and
// lists. The messages sent to every object return false whatever the objects answer.
bool GUIManager::sendMessage(GUITarget target, uint32_t message, GUIParam p1, GUIParam p2) {
  switch (message) {
    case guimsg::kOpen: tell(message); return false;
    case guimsg::kLoad: return loadFile(guiPointer<const char>(p1));
    case guimsg::kSave: return saveFile(guiPointer<const char>(p1));
    case guimsg::kClose:
      tell(message);
      for (GUIControl* c = GUIList<GUIControl>::last(controls); c; c = c->prev) {
        c->onMessage(c, message, p1, p2);
      }
      for (GUIDialog* d = GUIList<GUIDialog>::last(dialogs); d; d = d->prev) {
        d->onMessage(d, message, p1, p2);
      }
      return false;
    case guimsg::kDraw:
      // Remembered beyond the drawing, because convert uses its corner for later pointer messages.
      // A null p2 keeps the previous one.
      if (const RectI* clip = guiPointer<const RectI>(p2)) clipRect = *clip;
      // Painting runs from back to front, loose controls before dialogs, so the frontmost dialog
      // ends up on top.
      for (GUIControl* c = GUIList<GUIControl>::last(controls); c; c = c->prev) {
        c->onMessage(c, message, p1, p2);
      }
      for (GUIDialog* d = GUIList<GUIDialog>::last(dialogs); d; d = d->prev) {
        d->onMessage(d, message, p1, p2);
      }
      return false;
    case guimsg::kPointerMove:
      convert(p1);
      // Hover is updated before the objects see the move. They are then asked from front to back,
      // the reverse of painting, until one handles it.
      trackHover(p1, p2);
      for (GUIDialog* d = dialogs; d; d = d->next) {
        if (d->onMessage(d, message, p1, p2)) return true;
      }
      for (GUIControl* c = controls; c; c = c->next) {
        if (c->onMessage(c, message, p1, p2)) return true;
      }
      return false;
    case guimsg::kLeftDown:
    case guimsg::kRightDown:
    case guimsg::kLeftDouble:
    case guimsg::kRightDouble:
    case guimsg::kLeftDrag:
    case guimsg::kRightDrag: return press(message, p1, p2);
    case guimsg::kLeftUp:
    // Only the releases carry a point in p1. For kKey it is a character, which convert would take
    // for an address.
    case guimsg::kRightUp: convert(p1); [[fallthrough]];
    case guimsg::kKey:
    case guimsg::kFocusNext:
    case guimsg::kFocusPrevious:
      // Releases follow activation rather than hover, so a button let go outside the active dialog
      // still reaches it. The focused loose control is asked only when no dialog is active.
      if (GUIDialog* d = activeDialog) return d->onMessage(d, message, p1, p2) != 0;
      if (GUIControl* c = focusControl) return c->onMessage(c, message, p1, p2) != 0;
      return false;
    case guimsg::kSetSizable:
    case guimsg::kSetMovable:
      for (GUIDialog* d = dialogs; d; d = d->next) d->onMessage(d, message, p1, p2);
      for (GUIControl* c = controls; c; c = c->next) c->onMessage(c, message, p1, p2);
      return false;
    case guimsg::kFocus: {
      GUIDialog* d = target.isId() ? findDialog(target.id()) : target.dialog();
      // The default target, the manager itself, holds no dialog and ends here too.
      if (!d) return false;
      return setActiveDialog(d, nullptr);
    }
    default: return false;
  }
}
