#pragma once
// The client's handling of the game messages that arrive during a network
// flight. Each message is taken with its length, checked against its type's
// layout and handled from a copy (the layer's bytes last only until the
// next poll).

#include <cstdint>

// True when the type has a handler, whatever the handler did; false for a
// type without one, outside the set, or a message shorter than its layout.
bool dispatchNetMessage(const uint8_t* payload, int length);

// Every message waiting on the session's message layer, in order.
void dispatchPendingNetMessages();
