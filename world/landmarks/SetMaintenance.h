#pragma once
// The rules by which an object set brings its members into the world and
// takes them out again: the detail limit from the detail preference, and,
// per item, whether it is to be made or dropped at the viewer's distance.
// Members appear inside the range and go only beyond 1.11 times its square
// (about 1.054 times the range), so they do not flicker at the edge.

#include <cstdint>

inline constexpr float kSetDropFactor = 1.11f;

// trunc(the ground detail preference x 3.0), the preference giving 0 to 1.
int32_t setDetailLimit(float detailPreference);

enum class SetAction { Keep, Spawn, Despawn };
// detail: the item's detail level; limit: from setDetailLimit; the squared
// viewer distance and range.
SetAction setItemAction(bool spawned, uint8_t detail, int32_t limit, float distanceSq,
                        float rangeSq);
