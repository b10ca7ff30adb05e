#pragma once
// Remap contexts: named sets of entries that turn a raw device code into a
// game event id. Several are active at once; the one activated last is
// searched first, and within a context the entry added last wins. One
// context at a time is open for editing; the map operations need it open.

#include <cstdint>
#include <vector>

#include "services/input/InputEvent.h"

struct RemapEntry {
  uint32_t deviceCode = 0;  // the raw code to match
  uint32_t gameId = 0;      // the code the event receives
  uint32_t modifiers = 0;   // exact entries: the flags the event must have
  uint32_t key = 0;         // exact entries: the key the event must have
  bool exact = false;       // false: the device code alone decides

  bool operator==(const RemapEntry&) const = default;
};

// Opens the context with that id, creating it (empty, defined) when none
// exists; ends any open context. False when memory runs out.
bool evBeginContext(uint32_t contextId);
void evEndContext();
bool evMapDeviceEvent(uint32_t deviceCode, uint32_t gameId, bool replace);
bool evMapKeyEvent(uint32_t deviceCode, uint32_t modifiers, uint32_t key, uint32_t gameId,
                   bool replace);
bool evUnmapGameEvent(uint32_t gameId);  // from the open context; true when any
// Adds the entry unless the open context holds an equal one (then moved to the front).
bool evMapEntryOnce(const RemapEntry& entry);

bool evActivateContext(uint32_t contextId);    // false when no such context
bool evDeactivateContext(uint32_t contextId);  // false when it is not active
bool evRemapEvent(InputEvent& event);          // false when nothing matches
void evFreeContexts();                         // ends editing, deletes every context

// While the chat entry line takes keyboard input, typed keys go to it.
void evSetChatEntryActive(bool active);

// What the contexts hold, front first.
std::vector<uint32_t> evActiveContextIds();
std::vector<uint32_t> evDefinedContextIds();
std::vector<RemapEntry> evContextEntries(uint32_t contextId);
bool evContextIsActive(uint32_t contextId);
