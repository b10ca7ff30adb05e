#pragma once
// The lobby's handling of the game messages that arrive while the Ready Room
// is up. Each message is checked against its type's layout and handled from
// a zero-padded copy. Chat and the target list are taken on any screen;
// everything else only while the Ready Room is the current screen.

#include <cstdint>

struct TransData;

namespace KVShell {

class LobbyRoom;

// True for every type of the game's message set (0-40), whatever its
// handler did; false for any other type.
bool dispatchLobbyMessage(const uint8_t* payload, int length, TransData& data, LobbyRoom& room,
                          bool readyRoomCurrent);

}  // namespace KVShell
