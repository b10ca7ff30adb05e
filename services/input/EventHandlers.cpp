#include "services/input/EventHandlers.h"

#include <algorithm>
#include <vector>

#include "platform/Clock.h"
#include "services/input/EventQueue.h"
#include "services/input/RemapContexts.h"

namespace {

struct HandlerEntry {
  InputEventFunction function = nullptr;
  InputEventHandler* object = nullptr;
  uint32_t eventId = 0;
  uint32_t flags = 0;  // bit 0 the registration flag, bit 1 an object handler
};

struct Registry {
  std::vector<HandlerEntry> entries;  // the front is the back of the vector
  bool dispatchDisabled = true;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

bool registerEntry(const HandlerEntry& entry) {
  auto& entries = registry().entries;
  std::erase_if(entries, [&](const HandlerEntry& e) { return e.eventId == entry.eventId; });
  entries.push_back(entry);
  return true;
}

const HandlerEntry* findHandler(uint32_t eventId) {
  const auto& entries = registry().entries;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (it->eventId == eventId) return &*it;
  return nullptr;
}

int callHandler(HandlerEntry entry, const InputEvent& event) {
  if (entry.object) return entry.object->handleEvent(event);
  return entry.function ? entry.function(event) : 0;
}

}  // namespace

bool evRegisterHandler(uint32_t eventId, InputEventFunction function, uint32_t flag) {
  return registerEntry({function, nullptr, eventId, flag & 1u});
}

bool evRegisterHandlerObject(uint32_t eventId, InputEventHandler* object, uint32_t flag) {
  return registerEntry({nullptr, object, eventId, (flag & 1u) | 2u});
}

bool evUnregisterHandler(uint32_t eventId) {
  return std::erase_if(registry().entries,
                       [&](const HandlerEntry& e) { return e.eventId == eventId; }) > 0;
}

bool evUnregisterHandlerFunction(InputEventFunction function) {
  return std::erase_if(registry().entries, [&](const HandlerEntry& e) {
           return !e.object && e.function == function;
         }) > 0;
}

bool evUnregisterHandlerFunction(InputEventHandler* object) {
  return std::erase_if(registry().entries,
                       [&](const HandlerEntry& e) { return e.object == object; }) > 0;
}

bool evHasHandler(uint32_t eventId) { return findHandler(eventId) != nullptr; }

void evClearHandlers() {
  registry().entries.clear();
  registry().entries.shrink_to_fit();
}

void evDispatchEvents() {
  if (registry().dispatchDisabled) return;
  InputEvent event;
  while (evEventQueue().pop(event)) {
    if (!evRemapEvent(event)) continue;
    // A copy: the handler may register or unregister handlers.
    if (const HandlerEntry* entry = findHandler(event.code)) callHandler(*entry, event);
  }
}

int evSendEvent(uint32_t eventId) {
  if (registry().dispatchDisabled) return 1;
  const HandlerEntry* entry = findHandler(eventId);
  if (!entry) return 0;
  // Every field is defined: the id, the current time, no flags, value 0.
  InputEvent event;
  event.code = eventId;
  event.time = plat::tickMs();
  return callHandler(*entry, event);
}

void evEnableDispatch() { registry().dispatchDisabled = false; }
void evDisableDispatch() { registry().dispatchDisabled = true; }
bool evDispatchEnabled() { return !registry().dispatchDisabled; }
