#pragma once
// What a headless flight's host does around the rooms: the game's data seen
// from a folder of the run's own, and the window's messages handed on.

#include <filesystem>

// Links every file under `from` into the same place under `to`, so that what
// a run writes stays in its own folder while it reads the game's data.
void linkGameData(const std::filesystem::path& from, const std::filesystem::path& to);

// Dispatches the window's waiting messages (at most a thousand a call).
void pumpMessages();
