#pragma once
// The sound's mute state, kept beside the preferences: loading the
// preferences unmutes, the simulation's sound key and pause toggle it.
// The sound manager installs the handler that mutes its voices (and stops
// every voice when muting); until it does, only the flag is kept.

#include <functional>

void setSoundMuted(bool muted);
bool isSoundMuted();

using SoundMuteHandler = std::function<void(bool muted)>;
// An empty handler leaves only the flag.
void setSoundMuteHandler(SoundMuteHandler handler);
