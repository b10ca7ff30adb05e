#pragma once
// How many decoded bytes a volume member's stored bytes can give. The
// directory states a member's decoded size on its own; a hostile or damaged
// volume can claim gigabytes for a few bytes of code, so every buffer sized
// from that claim is checked here first.

#include <cstdint>

// The most bytes `stored` bytes of the member's code decode to: a run-length
// pair gives at most 127 bytes from 2, and every LZH symbol takes at least
// one bit, a match (at most 60 bytes) at least 10.
uint64_t maxDecodedSize(uint8_t compression, uint64_t stored);

// False, with a log line naming the member, when `claimed` is more than
// `stored` bytes of that compression can give.
bool memberSizeFits(const char* member, uint8_t compression, uint64_t claimed, uint64_t stored);
