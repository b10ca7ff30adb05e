#pragma once
// Observer mode: a player of a network game who has left the fight watches
// it from a free camera that the mouse flies and turns and that can jump
// behind any other player's aircraft. While it is on, the player's own
// controls are off; it lasts until the simulation room is left.

#include <cstdint>

#include "Core/code/Point.h"
#include "Core/code/Rect.h"

class Entity;

inline constexpr float kObserverCeiling = 2438.4f;  // metres, 8000 feet
inline constexpr float kObserverPitchLimit = 89.9f;

// An axis's rate at `value` (0 to 1, 0.5 at rest) for `scale`: none within
// 0.05 of the centre, else scale x (1 - 2 value)^3.
float observerAxisRate(float value, float scale);
// Inside `area` (when it is not empty), never below `ground` nor above the ceiling.
Point3F limitObserverPosition(const Point3F& p, const RectF& area, float ground);
// The pitch in [0, 360) kept within 89.9 degrees of level.
float limitObserverPitch(float degrees);
// The first pilot id after `current` that has an aircraft, wrapping after
// `highest` to 0; `current` when no id has one.
uint32_t nextWatchedPilot(uint32_t current, uint32_t highest, bool (*hasAircraft)(uint32_t));
// The pilot the observer watches when the mode starts: the player, unless
// the player's aircraft is down, and then the next pilot whose aircraft still
// flies (the player again when none does): an observer who has crashed
// watches the fight, not the wreck.
uint32_t firstWatchedPilot(uint32_t player, bool playerDown, uint32_t highest,
                           bool (*stillFlies)(uint32_t));

void startObserverMode();
void stopObserverMode();
bool isObserving();
void observerModeTick(float seconds);
// The in-flight menu's choice: the server is told, the aircraft bailed out,
// the pilot marked and the mode started; nothing when already observing.
void becomeObserver();

// For the view and tests.
Entity* observerEntity();
float observerHeading();
float observerPitch();
uint32_t watchedPilot();
