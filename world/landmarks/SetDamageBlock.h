#pragma once
// The block in which an object set keeps the damage of all its items: for
// each item in list order a u32 size and that many bytes of its own state
// (size 0: no state), then the f32 damage fraction of the set. Both sides of
// a block read the same set file, so a block fits its set exactly; one that
// does not is refused whole, and no item takes a part of it.

#include <cstdint>
#include <span>
#include <vector>

std::vector<uint8_t> packSetDamageBlock(const std::vector<std::span<const uint8_t>>& items,
                                        float damageFraction);

// One part per item (empty for an item without state) and the fraction;
// false when the sizes overrun the block or leave bytes over.
bool unpackSetDamageBlock(std::span<const uint8_t> block, size_t itemCount,
                          std::vector<std::span<const uint8_t>>& parts, float& damageFraction);
