#pragma once
// Small questions about the player's part in a network game, the pilots
// that join and leave it, and the orderly end of the network game.

#include <cstdint>

namespace KVShell {
struct Pilot;
}

#include "world/link/WorldNetLink.h"  // isSinglePlayer, isLocalPilotId

bool isActiveMultiplayerPilot();  // a network game, not observing, the aircraft exists

// Gives the world the network game's answers (NetGameWorldLink) and the
// records the ground rules' player limit; at start-up.
void installNetGameLinks();

// The parking offset (metres) of start slot `slot` beside a base whose
// heading is `heading` degrees in [0, 360).
void offsetByHeadingQuadrant(float heading, int slot, float* x, float* y);

// A pilot made by the master list and added to the game's list, with the
// values of a join message; null when no record could be made.
KVShell::Pilot* addRemotePilot(const char* name, uint32_t aircraftType, uint32_t side, uint32_t id,
                               uint32_t squadron, float adjustedKills, uint32_t guid);
// Releases the pilot's marking, takes the pilot out of both lists and deletes it.
void removeRemotePilot(KVShell::Pilot* pilot);

// Says goodbye to the server (a leaving message and leaving lobby data),
// waits up to 10 s for the session's messages to be acknowledged, closes the
// session and releases the transport; in a network game the game's pilot
// list is emptied. Harmless without a session.
void shutdownNetGame();
