#pragma once
// The room manager: a fixed table of five rooms, the current room, a pending
// switch and the previous index. The idle pass performs pending switches or
// runs one frame of the current room. At start-up a switch to the intro
// room is pending.

#include "services/frame/RoomBase.h"

#include <array>

inline constexpr int kRoomIntro = 0;
inline constexpr int kRoomStart = 1;
inline constexpr int kRoomShell = 2;
inline constexpr int kRoomSim = 3;
inline constexpr int kRoomQuit = 4;
inline constexpr int kRoomCount = 5;

using RoomTable = std::array<RMRoomBase*, kRoomCount>;

// Asks for a switch to room `index` at the next room step; returns the index
// requested before. An index outside the table or without a room is
// refused (returns 0); so is the quit room while it is current (returns 4).
int rmRequestRoom(int index);
// Swaps the current and the previous index and asks for the switch.
void rmGoBack();
// Performs one pending switch: leaves the room that is current (if any),
// enters the room of the current index.
void rmPerformSwitch();
// Performs switches while one is pending (an Enter may ask for the next),
// at most `limit`; returns how many.
int rmPerformPendingSwitches(int limit = 16);
// One room step: the quit room is asked for once the window's quit flag is
// set; then the current room's frame runs.
void rmFrame();
// Leaves the current room (at exit).
void rmShutdown();

RMRoomBase* rmCurrentRoom();
int rmCurrentIndex();  // the room requested last
int rmPreviousIndex();
bool rmSwitchPending();
RMRoomBase* rmRoom(int index);
bool rmInRoom(int index);  // the room of `index` is the current room

// Another table (the program's rooms: rmInitRoomTable), with the start-up state.
void rmSetRoomTable(const RoomTable& table);

// Loading progress, called while a room loads: handles the window messages
// waiting, reports a quit (false, with the quit room asked for), and redraws
// the room's progress (its DrawProgress) when the whole percentage grew
// (reset: from 0 again).
bool loadingProgress(bool reset, float percentage);
