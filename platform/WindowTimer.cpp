#include "platform/WindowTimer.h"

#include "platform/Clock.h"
#include "platform/WindowInternal.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace plat {

namespace {

struct Timer {
  WindowHandle window;
  uintptr_t id = 0;
  uint32_t interval = 0;
  uint32_t due = 0;
  TimerProc callback = nullptr;
};

std::vector<Timer> timers;
uintptr_t nextThreadTimerId = 1;

Timer* find(WindowHandle window, uintptr_t id) {
  for (Timer& t : timers) {
    if (t.window == window && t.id == id) return &t;
  }
  return nullptr;
}

}  // namespace

uintptr_t setTimer(WindowHandle window, uintptr_t id, uint32_t intervalMs, TimerProc callback) {
  if (window && (!isWindow(window) || id == 0)) return 0;
  uint32_t interval = std::max<uint32_t>(intervalMs, 1);
  uint32_t due = tickMs() + interval;
  if (Timer* existing = find(window, id)) {
    existing->interval = interval;
    existing->due = due;
    existing->callback = callback;
    return id;
  }
  if (!window) id = nextThreadTimerId++;
  timers.push_back(Timer{window, id, interval, due, callback});
  return id;
}

bool killTimer(WindowHandle window, uintptr_t id) {
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const Timer& t) { return t.window == window && t.id == id; });
  if (it == timers.end()) return false;
  timers.erase(it);
  return true;
}

namespace detail {

bool takeDueTimer(WindowHandle filter, bool remove, uint32_t now, uint32_t* message,
                  WindowHandle* window, uintptr_t* wParam, intptr_t* lParam) {
  for (Timer& t : timers) {
    bool matches = filter ? (t.window && isWithin(t.window, filter)) : true;
    if (!matches || tickDiff(now, t.due) < 0) continue;
    *message = msg::Timer;
    *window = t.window;
    *wParam = t.id;
    *lParam = reinterpret_cast<intptr_t>(t.callback);
    if (remove) t.due = now + t.interval;
    return true;
  }
  return false;
}

uint32_t msUntilNextTimer(uint32_t now) {
  uint32_t soonest = UINT32_MAX;
  for (const Timer& t : timers) {
    int32_t wait = tickDiff(t.due, now);
    soonest = std::min(soonest, wait < 0 ? 0u : static_cast<uint32_t>(wait));
  }
  return soonest;
}

void killWindowTimers(WindowHandle window) {
  std::erase_if(timers, [window](const Timer& t) { return t.window == window; });
}

void killAllTimers() { timers.clear(); }

}  // namespace detail

}  // namespace plat
