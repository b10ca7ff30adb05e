#pragma once
// A script of keys for the flight runner: each line a time (seconds of the
// run, counted in the runner's frames whether the game is paused or not)
// and a key, pressed and let go at that time through the window's own
// input; and the screenshots the run must have written, each with the
// picture (a path from the script's folder) it must look like.
//
//   # comment
//   2.0 Pause
//   2.3 F1
//   picture pic00000.bmp ../reference/cockpit.bmp
//
// Keys: F1 to F12, Pause, PrintScreen, Enter, Numpad0 to Numpad9, and the
// letters and digits.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct ScriptedKey {
  uint32_t atMs = 0;
  uint32_t virtualKey = 0;
  std::string name;
};

struct ExpectedPicture {
  std::string written;  // in the run's folder
  std::filesystem::path reference;
};

struct KeyScript {
  std::vector<ScriptedKey> keys;  // in time order
  std::vector<ExpectedPicture> pictures;
};

bool readKeyScript(const std::filesystem::path& path, KeyScript& script, std::string& error);

// Presses and lets go, in the main window, every key due by the run's time;
// `next` is the index of the first key not yet played.
void playDueKeys(const KeyScript& script, uint32_t runMs, size_t& next);

// Compares the written picture with its reference: a channel's mean
// difference and the share of pixels far off both within the tolerances.
// False with a line in `error` otherwise, or when either cannot be read;
// then the written picture is copied into `keep` to be looked at.
bool pictureMatches(const ExpectedPicture& picture, const std::filesystem::path& keep,
                    std::string& error);
