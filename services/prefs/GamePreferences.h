#pragma once
// The preferences by their use: one typed accessor per entry of the table
// that the program or the shell reads, so that no one outside the
// preferences names an entry by its number. Inline over the exported
// getPreferenceUInt32 / setPreferenceUInt32, so the shell library uses them
// without a new import.

#include <cstdint>

#include "services/prefs/Preferences.h"

namespace prefs {

inline bool flag(GAMEPREFERENCE index) { return getPreferenceUInt32(index) != 0; }

// Scenery and weather.
inline float groundDetail() { return getPreferenceFloat(PREF_GROUND_DETAIL); }
// The wind level is stored as level + 1.
inline uint32_t windLevel() { return getPreferenceUInt32(PREF_WIND_LEVEL) - 1; }
inline void setWindLevel(uint32_t level) { setPreferenceUInt32(PREF_WIND_LEVEL, level + 1); }
inline bool cloudsOn() { return flag(PREF_CLOUDS); }
// Any nonzero value turns the clouds on; the value is kept as given.
inline void setClouds(uint32_t onWhenNonzero) { setPreferenceUInt32(PREF_CLOUDS, onWhenNonzero); }

// Start-up.
inline uint32_t introSeen() { return getPreferenceUInt32(PREF_INTRO_SEEN); }
inline void setIntroSeen(uint32_t seen) { setPreferenceUInt32(PREF_INTRO_SEEN, seen); }
inline void flipUnusedToggle() {
  setPreferenceUInt32(PREF_UNUSED_TOGGLE, getPreferenceUInt32(PREF_UNUSED_TOGGLE) ? 0 : 1);
}

// Devices and sound.
inline bool forceFeedbackOn() { return flag(PREF_FORCE_FEEDBACK); }
inline float soundLevel() { return getPreferenceFloat(PREF_SOUND_LEVEL); }
inline bool soundOff() { return flag(PREF_SOUND_OFF); }
inline void setSoundOff(bool off) { setPreferenceUInt32(PREF_SOUND_OFF, off ? 1 : 0); }

// Realism.
inline bool invulnerable() { return flag(PREF_INVULNERABLE); }
inline bool ammunitionLimited() { return getPreferenceUInt32(PREF_AMMUNITION_RULE) == 0; }
inline bool noFuelBurn() { return flag(PREF_NO_FUEL_BURN); }
inline bool gEffectsOn() { return flag(PREF_G_EFFECTS); }
inline bool engineManagementOn() { return flag(PREF_ENGINE_MANAGEMENT); }
inline bool gearFlapOverspeedChecked() { return getPreferenceUInt32(PREF_OVERSPEED_RULE) == 0; }
inline bool tipStallOn() { return flag(PREF_TIP_STALL); }
inline bool assistedFlightOn() { return flag(PREF_ASSISTED_FLIGHT); }
inline uint32_t flightModelMode() { return getPreferenceUInt32(PREF_FLIGHT_MODEL_MODE); }

// Display: the display modes are those of the display layer (syDisplay.h).
inline void setMenuDisplayMode(uint32_t mode) { setPreferenceUInt32(PREF_MENU_DISPLAY_MODE, mode); }
inline uint32_t simWidth() { return getPreferenceUInt32(PREF_SIM_WIDTH); }
inline uint32_t simHeight() { return getPreferenceUInt32(PREF_SIM_HEIGHT); }
inline void setSimSize(uint32_t width, uint32_t height) {
  setPreferenceUInt32(PREF_SIM_WIDTH, width);
  setPreferenceUInt32(PREF_SIM_HEIGHT, height);
}
inline uint32_t simDisplayMode() { return getPreferenceUInt32(PREF_SIM_DISPLAY_MODE); }
inline void setSimDisplayMode(uint32_t mode) { setPreferenceUInt32(PREF_SIM_DISPLAY_MODE, mode); }
inline uint32_t fieldOfViewDegrees() { return getPreferenceUInt32(PREF_FIELD_OF_VIEW); }
inline void setFieldOfViewDegrees(uint32_t degrees) {
  setPreferenceUInt32(PREF_FIELD_OF_VIEW, degrees);
}

// The players last chosen, as indexes into the shell's rosters.
inline uint32_t flyNowPlayer() { return getPreferenceUInt32(PREF_FLY_NOW_PLAYER); }
inline void setFlyNowPlayer(uint32_t index) { setPreferenceUInt32(PREF_FLY_NOW_PLAYER, index); }
inline uint32_t multiplayerPlayer() { return getPreferenceUInt32(PREF_MULTIPLAYER_PLAYER); }
inline void setMultiplayerPlayer(uint32_t index) {
  setPreferenceUInt32(PREF_MULTIPLAYER_PLAYER, index);
}

}  // namespace prefs
