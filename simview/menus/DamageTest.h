#pragma once
// The damage test page's work, apart from its controls: the chosen part of
// the player's aircraft, or of the aircraft the camera looks at, set to a
// damage level of 0 % to 100 % in steps of 10, or every part destroyed.

#include <cstdint>

namespace aircraft {
class DamageableAircraft;
}
class Entity;

namespace simmenus {

inline constexpr int kDamageTestLevels = 11;

// "0%  " to "100%", each four characters; "" outside 0..10.
const char* damageTestLevelLabel(int level);
// The part's name as the aircraft's display object calls it; "" for the
// last two, which have none.
const char* damageTestPartName(int part);

enum class DamageTestTarget { Player, Viewed };
// The player's aircraft, or the viewed entity when it is an aircraft; null
// when there is none.
aircraft::DamageableAircraft* damageTestAircraft(DamageTestTarget target, Entity* viewed);
// Sets the part to the level's fraction when the aircraft's damage table
// defines it; false when nothing was set.
bool applyTestDamage(aircraft::DamageableAircraft* target, int part, int level);
// Destroys every part the aircraft defines; the count destroyed.
int destroyEveryTestPart(aircraft::DamageableAircraft* target);

// What the page's buttons do: the apply button (1) sets the chosen level on
// the chosen part, 1162 destroys every part, any other does nothing. True
// when a part was changed.
struct DamageTestChoice;
bool runDamageTestButton(uint32_t button, const DamageTestChoice& choice, Entity* viewed);

}  // namespace simmenus
