#include "services/input/RemapContexts.h"

#include <algorithm>
#include <list>

#include "services/input/InputCodes.h"

namespace {

struct RemapContext {
  uint32_t id = 0;
  std::vector<RemapEntry> entries;  // the front is the back of the vector
};

struct Contexts {
  std::list<RemapContext> defined;  // front first
  std::list<RemapContext> active;   // front first: searched first
  RemapContext* open = nullptr;
  bool chatEntryActive = false;
};

Contexts& contexts() {
  static Contexts instance;
  return instance;
}

std::list<RemapContext>::iterator findIn(std::list<RemapContext>& list, uint32_t id) {
  return std::find_if(list.begin(), list.end(), [&](const RemapContext& c) { return c.id == id; });
}

bool addEntry(const RemapEntry& entry, bool replace) {
  RemapContext* open = contexts().open;
  if (!open) return false;
  if (replace) {
    for (auto it = open->entries.rbegin(); it != open->entries.rend(); ++it) {
      if (it->gameId == entry.gameId) {
        *it = entry;
        return true;
      }
    }
  }
  open->entries.push_back(entry);
  return true;
}

bool matches(const RemapEntry& entry, const InputEvent& event) {
  if (entry.deviceCode != event.code) return false;
  return !entry.exact || (entry.modifiers == event.flags && entry.key == event.key);
}

bool isTypedKey(const InputEvent& event) {
  constexpr uint32_t kEnter = 13, kBackspace = 8;
  return (event.character & 0xFF) >= 32 || event.key == kEnter || event.key == kBackspace;
}

}  // namespace

bool evBeginContext(uint32_t contextId) {
  Contexts& c = contexts();
  c.open = nullptr;
  auto it = findIn(c.defined, contextId);
  if (it != c.defined.end()) {
    c.open = &*it;
    return true;
  }
  // An active context is opened as it is: creating a second one with the
  // same id would leave two contexts that activation cannot tell apart.
  it = findIn(c.active, contextId);
  if (it != c.active.end()) {
    c.open = &*it;
    return true;
  }
  c.defined.push_front(RemapContext{contextId, {}});
  c.open = &c.defined.front();
  return true;
}

void evEndContext() { contexts().open = nullptr; }

bool evMapDeviceEvent(uint32_t deviceCode, uint32_t gameId, bool replace) {
  return addEntry({deviceCode, gameId, 0, 0, false}, replace);
}

bool evMapKeyEvent(uint32_t deviceCode, uint32_t modifiers, uint32_t key, uint32_t gameId,
                   bool replace) {
  return addEntry({deviceCode, gameId, modifiers, key, true}, replace);
}

bool evMapEntryOnce(const RemapEntry& entry) {
  RemapContext* open = contexts().open;
  if (!open) return false;
  std::erase(open->entries, entry);
  open->entries.push_back(entry);
  return true;
}

bool evUnmapGameEvent(uint32_t gameId) {
  RemapContext* open = contexts().open;
  if (!open) return false;
  return std::erase_if(open->entries, [&](const RemapEntry& e) { return e.gameId == gameId; }) > 0;
}

bool evActivateContext(uint32_t contextId) {
  Contexts& c = contexts();
  auto it = findIn(c.active, contextId);
  if (it != c.active.end()) c.defined.splice(c.defined.begin(), c.active, it);
  it = findIn(c.defined, contextId);
  if (it == c.defined.end()) return false;
  c.active.splice(c.active.begin(), c.defined, it);
  return true;
}

bool evDeactivateContext(uint32_t contextId) {
  Contexts& c = contexts();
  auto it = findIn(c.active, contextId);
  if (it == c.active.end()) return false;
  c.defined.splice(c.defined.begin(), c.active, it);
  return true;
}

bool evRemapEvent(InputEvent& event) {
  Contexts& c = contexts();
  if (c.chatEntryActive && (event.code & io::kDeviceMask) == io::kDeviceKeyboard &&
      isTypedKey(event)) {
    const bool keyDown = event.code == io::kKeyDown;
    event.code = io::kTypedKey;
    return keyDown;
  }
  for (const RemapContext& context : c.active) {
    for (auto it = context.entries.rbegin(); it != context.entries.rend(); ++it) {
      if (matches(*it, event)) {
        event.code = it->gameId;
        return true;
      }
    }
  }
  return false;
}

void evFreeContexts() {
  Contexts& c = contexts();
  c.open = nullptr;
  c.defined.clear();
  c.active.clear();
}

void evSetChatEntryActive(bool active) { contexts().chatEntryActive = active; }

std::vector<uint32_t> evActiveContextIds() {
  std::vector<uint32_t> ids;
  for (const RemapContext& context : contexts().active) ids.push_back(context.id);
  return ids;
}

std::vector<uint32_t> evDefinedContextIds() {
  std::vector<uint32_t> ids;
  for (const RemapContext& context : contexts().defined) ids.push_back(context.id);
  return ids;
}

std::vector<RemapEntry> evContextEntries(uint32_t contextId) {
  Contexts& c = contexts();
  auto it = findIn(c.active, contextId);
  if (it == c.active.end()) {
    it = findIn(c.defined, contextId);
    if (it == c.defined.end()) return {};
  }
  return {it->entries.rbegin(), it->entries.rend()};
}

bool evContextIsActive(uint32_t contextId) {
  Contexts& c = contexts();
  return findIn(c.active, contextId) != c.active.end();
}
