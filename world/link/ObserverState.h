#pragma once
// Whether observer mode is on: the local player has left the fight and only
// watches. The mode keeps its flag here, below the world, as it starts and
// stops, so that a single-player flight's world answers from it; a network
// game answers from its own game (world/link/WorldNetLink.h).

bool observerModeFlag();
void setObserverModeFlag(bool on);
