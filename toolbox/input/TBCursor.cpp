#include "toolbox/input/TBCursor.h"

#include "platform/Cursor.h"
#include "toolbox/input/TBInput.h"
#include "toolbox/pump/TBProcessMessages.h"
#include "toolbox/window/TBWindowState.h"

namespace {

plat::Cursor* platformLoad(int32_t cursor) {
  // The shell's interface files name only the system cursors; any resource
  // id shows the arrow.
  return plat::systemCursor(cursor == kTBCursorWait ? plat::SystemCursor::Wait
                                                    : plat::SystemCursor::Arrow);
}

void platformShow(plat::Cursor* cursor) {
  plat::setCursor(cursor);  // null draws none
}

void platformCapture(bool on) {
  if (on) {
    if (plat::isWindow(TBMainWindow)) plat::setCapture(TBMainWindow);
  } else if (plat::captureWindow() == TBMainWindow) {
    plat::releaseCapture();
  }
}

const TBCursorBackend kPlatformBackend{platformLoad, platformShow, platformCapture};
const TBCursorBackend* gBackend = &kPlatformBackend;

struct CursorState {
  int32_t requested = 0;
  uint32_t pendingPriority = 0;
  bool applied = false;
  int32_t appliedValue = 0;
  plat::Cursor* shown = nullptr;
  plat::Cursor* owner = nullptr;
};
CursorState gCursor;

int32_t apply(int32_t cursor) {
  if (gCursor.applied && cursor == gCursor.appliedValue &&
      (cursor != kTBCursorOwner || gCursor.shown == gCursor.owner)) {
    gCursor.pendingPriority = 0;
    return 2;
  }
  gCursor.applied = true;
  gCursor.appliedValue = cursor;
  plat::Cursor* handle = nullptr;
  switch (cursor) {
    case kTBCursorRelease:
      gBackend->capture(false);
      gCursor.shown = nullptr;
      return 2;
    case kTBCursorNone: break;
    case kTBCursorOwner: handle = gCursor.owner; break;
    default: handle = gBackend->load(cursor); break;
  }
  if (handle == nullptr && cursor != kTBCursorNone) {
    // A failed apply drops the request too, so that later ones are not
    // outranked for ever.
    gCursor.applied = false;
    gCursor.pendingPriority = 0;
    return 0;
  }
  gCursor.shown = handle;
  if (!TBModalDialogWindow) gBackend->capture(true);
  gBackend->show(handle);
  gCursor.pendingPriority = 0;
  return 2;
}

}  // namespace

int32_t TBSetCursor(int32_t cursor, uint32_t priority) {
  if (cursor == kTBCursorQuery) return gCursor.applied ? gCursor.appliedValue : kTBCursorQuery;
  if (cursor == kTBCursorRequested) cursor = gCursor.requested;
  if (priority >= gCursor.pendingPriority) {
    gCursor.pendingPriority = priority;
    gCursor.requested = cursor;
  }
  if (priority != kTBCursorApply) return gCursor.requested == cursor ? 2 : 1;
  return apply(cursor);
}

int32_t TBSetCursorOwner(plat::Cursor* cursor, uint32_t priority) {
  if (cursor == nullptr) return 0;
  if (priority >= gCursor.pendingPriority) {
    gCursor.owner = cursor;
    TBSetCursor(kTBCursorOwner, priority);
  }
  return gCursor.owner == cursor ? 2 : 1;
}

bool TBSetCursorPos(int32_t x, int32_t y) {
  if (!plat::setCursorPosition(x, y)) return false;
  int cx = x, cy = y;
  plat::screenToClient(TBMainWindow, &cx, &cy);
  TBInput::HandleMessage(TBMainWindow, plat::msg::MouseMove, kTBSyntheticMouseMove,
                         plat::packPoint(cx, cy));
  return true;
}

void TBShowCursorAgain() {
  if (gCursor.shown != nullptr) gBackend->show(gCursor.shown);
}

void TBSetCursorBackend(const TBCursorBackend* backend) {
  gBackend = backend != nullptr ? backend : &kPlatformBackend;
}

void TBResetCursor() { gCursor = CursorState{}; }
