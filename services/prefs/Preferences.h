#pragma once
// The game's preferences: one table of 70 unsigned 32-bit values, kept for
// the whole run, loaded from and saved to "data\multi\mpprefs.dat" (exactly
// 280 bytes, the values as little-endian u32 in index order). Fractions are
// stored as the value times 100. The main program and the shell library
// both read and write the table through the functions below (exported by
// the program).

#include <cstdint>

// Index into the preference table. Callers pass constants; the names below
// are the entries this program reads.
enum GAMEPREFERENCE : uint32_t {
  PREF_OBJECT_SET_FACTOR = 0,  // float
  PREF_GROUND_DETAIL = 10,     // float, times 3 gives the detail limit
  PREF_WIND_LEVEL = 12,        // wind level + 1
  PREF_CLOUDS = 13,            // nonzero: clouds on
  PREF_INTRO_SEEN = 16,        // nonzero skips the intro videos
  PREF_FORCE_FEEDBACK = 17,
  PREF_VIEW_MODE = 19,
  PREF_SOUND_LEVEL = 22,  // float
  PREF_SOUND_OFF = 25,
  PREF_UNUSED_TOGGLE = 26,  // flipped by kUnusedToggleEvent, read by nothing
  PREF_INVULNERABLE = 27,
  PREF_AMMUNITION_RULE = 28,
  PREF_NO_FUEL_BURN = 29,
  PREF_G_EFFECTS = 30,
  PREF_AIRCRAFT_DAMAGE = 31,  // read by the aircraft damage code
  PREF_ENGINE_MANAGEMENT = 32,
  PREF_OVERSPEED_RULE = 33,
  PREF_TIP_STALL = 34,
  PREF_ASSISTED_FLIGHT = 36,
  PREF_MENU_DISPLAY_MODE = 52,
  PREF_SIM_WIDTH = 53,
  PREF_SIM_HEIGHT = 54,
  PREF_SIM_DISPLAY_MODE = 55,  // 0 software full screen, 1 windowed, 4 Glide, 5 OpenGL
  PREF_FLIGHT_MODEL_MODE = 57,
  PREF_FIELD_OF_VIEW = 63,  // degrees
  PREF_FLY_NOW_PLAYER = 64,
  PREF_MULTIPLAYER_PLAYER = 65,
  GAMEPREFERENCE_COUNT = 70
};

// An index outside the table reads 0 and is not written.
uint32_t getPreferenceUInt32(GAMEPREFERENCE index);
void setPreferenceUInt32(GAMEPREFERENCE index, uint32_t value);
// The stored value taken as unsigned, times 0.01.
float getPreferenceFloat(GAMEPREFERENCE index);
// Stores value x 100, truncated towards zero; a negative value stores 0.
void setPreferenceFloat(GAMEPREFERENCE index, float value);

// Loads the file over the table (only a file of exactly 280 bytes; values
// out of their range fall back to the default, which is said once on the
// standard error), then applies the command-
// line switches once per run, unmutes the sound, hands the view mode to the
// view state and sets the menu and simulation display modes. False when
// the file cannot be opened: then nothing else happens.
bool loadPreferences();
// Replaces the file with the table (atomically: a failed or short write
// keeps the old file) and hands the view mode to the view state. False
// when the file could not be written.
bool savePreferences();

// The command-line switches "-WINDOW", "-GLIDE" and "-OPENGL". Start-up
// stores them here; the next loadPreferences that finds the file applies
// each of them once ("-GLIDE" sets preference 55 to 4, "-OPENGL" to 5,
// "-WINDOW" to 1, in that order) and clears it.
struct PreferenceSwitches {
  bool window = false;
  bool glide = false;
  bool opengl = false;
};
void setPreferenceSwitches(const PreferenceSwitches& switches);
PreferenceSwitches pendingPreferenceSwitches();

// The game folder's preferences file, relative to the current folder.
const char* preferencesFileName();

// Every value back to its default and no switch pending (tests, start-up).
void resetPreferences();
