#pragma once
// The data-consistency checksum: a 32-bit rotate-right XOR sum of a byte
// range, never 0. The 1 to 3 bytes that do not fill a word are folded in
// first, then every little-endian 32-bit word.

#include <cstdint>

uint32_t computeChecksum(const void* data, uint32_t length);
