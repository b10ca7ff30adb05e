#pragma once
// The damage test page: a developer's page over the flight that sets the
// damage of one part of the player's aircraft, or of the aircraft the camera
// looks at, or destroys every part. It is one of the in-flight pages (one
// page at a time) and the one every room switch closes.

#include <cstdint>

#include "simview/menus/DamageTest.h"

namespace simmenus {

inline constexpr uint32_t kDamageTestPage = 173;

// The page's controls by id.
inline constexpr uint32_t kDamageApplyButton = 1;
inline constexpr uint32_t kDamageCancelButton = 2;
inline constexpr uint32_t kDamagePartSlider = 1158;
inline constexpr uint32_t kDamageLevelSlider = 1159;
inline constexpr uint32_t kDamageTargetRadio = 1160;
inline constexpr uint32_t kDamageDestroyAllButton = 1162;
inline constexpr uint32_t kDamagePartName = 10001;
inline constexpr uint32_t kDamageLevelName = 10002;

struct DamageTestChoice {
  int part = 0;   // 0 to 72
  int level = 0;  // tenths
  DamageTestTarget target = DamageTestTarget::Player;
};

// What the page shows chosen; the first part, 0 % and the player when no
// page is open.
DamageTestChoice damageTestChoice();
// Moves the page's sliders and radio group to the choice.
void setDamageTestChoice(const DamageTestChoice& choice);

// Builds the page; false when it could not be made.
bool buildDamageTestPage();
// Before the page is drawn: the part's name and the level beside the sliders.
void refreshDamageTestPage();
// Frees what the page drew with once it is gone.
void releaseDamageTestPage();

}  // namespace simmenus

// Opens the page unless another page is open.
void openDamageTestDialog();
// Closes the page when it is open; every room switch calls it.
void closeModelessDialog();
