#include "services/frame/RoomManager.h"

#include "services/frame/FrameDisplay.h"
#include "services/frame/HelpSystem.h"
#include "services/frame/MainWindow.h"
#include "services/frame/ModelessDialog.h"
#include "services/input/EventHandlers.h"

#include "platform/Cursor.h"
#include "platform/MessageQueue.h"
#include "platform/TerminationSignal.h"

#include <algorithm>

namespace {

RoomTable table{};
RMRoomBase* current = nullptr;
int currentIndex = 0;
int previousIndex = 1;
bool switchPending = true;
int lastDrawnPercent = 0;

void resetState() {
  current = nullptr;
  currentIndex = kRoomIntro;
  previousIndex = kRoomStart;
  switchPending = true;
  lastDrawnPercent = 0;
}

bool validIndex(int index) { return index >= 0 && index < kRoomCount && table[index]; }

}  // namespace

int rmRequestRoom(int index) {
  if (!validIndex(index)) return 0;
  // The quit room tears everything down; entering it twice would do so twice.
  if (index == kRoomQuit && current && current == table[kRoomQuit]) return currentIndex;
  int old = currentIndex;
  previousIndex = currentIndex;
  currentIndex = index;
  switchPending = true;
  return old;
}

void rmGoBack() {
  std::swap(currentIndex, previousIndex);
  switchPending = true;
}

void rmPerformSwitch() {
  modelessDialog().close();
  frameDisplay().setCursor(FrameDisplay::kBusyCursor);
  // The room that is current is left, whatever was requested in between: the
  // room at the previous index may never have been entered.
  if (current) current->Exit();
  helpSystem().resetTopic();
  switchPending = false;
  current = table[currentIndex];
  if (current) current->Enter();
  if (plat::currentCursor()) frameDisplay().setCursor(FrameDisplay::kArrowCursor);
}

int rmPerformPendingSwitches(int limit) {
  int count = 0;
  while (switchPending && count < limit) {
    rmPerformSwitch();
    ++count;
  }
  return count;
}

void rmFrame() {
  if (windowQuitFlag()) rmRequestRoom(kRoomQuit);
  // A termination signal leaves through the quit room, which saves what the
  // program saves, before the room's frame could start anything more.
  if (plat::terminationRequested() && !rmInRoom(kRoomQuit)) {
    rmRequestRoom(kRoomQuit);
    return;
  }
  if (current) current->Frame();
}

void rmShutdown() {
  if (current) current->Exit();
  current = nullptr;
}

RMRoomBase* rmCurrentRoom() { return current; }
int rmCurrentIndex() { return currentIndex; }
int rmPreviousIndex() { return previousIndex; }
bool rmSwitchPending() { return switchPending; }
RMRoomBase* rmRoom(int index) {
  return (index >= 0 && index < kRoomCount) ? table[index] : nullptr;
}
bool rmInRoom(int index) { return current && current == rmRoom(index); }

void rmSetRoomTable(const RoomTable& rooms) {
  table = rooms;
  resetState();
}

bool loadingProgress(bool reset, float percentage) {
  plat::Message message;
  for (int i = 0; i < 10000 && plat::peekMessage(message); ++i) {
    if (message.message == plat::msg::Quit) {
      // Put back for the main loop, which ends on it.
      plat::postQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    plat::dispatchMessage(message);
  }
  if (windowQuitFlag() || plat::terminationRequested()) {
    rmRequestRoom(kRoomQuit);
    return false;
  }
  if (reset) lastDrawnPercent = 0;
  float clamped = std::clamp(percentage, -1000.0f, 1000.0f);
  int percent = static_cast<int>(clamped + 0.001f);
  if (percent > lastDrawnPercent) {
    for (int index : {kRoomStart, kRoomSim}) {
      if (rmInRoom(index)) {
        current->DrawProgress(percent);
        lastDrawnPercent = percent;
      }
    }
  }
  evDispatchEvents();
  return true;
}
