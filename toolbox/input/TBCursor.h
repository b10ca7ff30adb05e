#pragma once
// The mouse cursor: during a frame every hotspot under the mouse requests
// its cursor with a priority (its interface group), and once a frame the
// request of the highest priority is applied.

#include <cstdint>

#include "toolbox/pump/TBProcessMessages.h"  // kTBCursorQuery, kTBCursorWait

namespace plat {
struct Cursor;
}

// Cursor values besides the resource ids of the shell library's cursors.
inline constexpr int32_t kTBCursorRelease = 0;  // release the mouse capture
inline constexpr int32_t kTBCursorRequested = -1;
inline constexpr int32_t kTBCursorNone = -2;
inline constexpr int32_t kTBCursorArrow = -4;
inline constexpr int32_t kTBCursorOwner = -6;
// Applies the requested cursor.
inline constexpr uint32_t kTBCursorApply = 0xFFFFFFFFu;

// Requests (or with kTBCursorApply applies) a cursor: 2 when the request is
// now this cursor (or it was applied), 1 when a higher request stands, 0
// when it cannot be shown; a query answers the applied value.
int32_t TBSetCursor(int32_t cursor, uint32_t priority);
// Makes a cursor image of the caller's the owner cursor and requests it.
int32_t TBSetCursorOwner(plat::Cursor* cursor, uint32_t priority);
// Moves the pointer to a screen position and tells the input handler.
bool TBSetCursorPos(int32_t x, int32_t y);

// What applying a cursor calls, so that tests can record it.
struct TBCursorBackend {
  plat::Cursor* (*load)(int32_t cursor);  // a system cursor for -4, -5 or a resource id
  void (*show)(plat::Cursor* cursor);     // null: no cursor image
  void (*capture)(bool on);               // the main window takes or gives up the mouse
};
// The platform's by default; null restores it.
void TBSetCursorBackend(const TBCursorBackend* backend);
// Forgets the applied and requested cursors (tests).
void TBResetCursor();
// Shows the cursor image applied last again (a window asked for its cursor).
void TBShowCursorAgain();
