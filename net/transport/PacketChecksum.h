#pragma once
// The 16-bit check of every datagram: bytes 0-1 hold it, over bytes 2 on.

#include <cstdint>

namespace GenNet {

uint16_t packetChecksum(const uint8_t* packet, int length);
void stampChecksum(uint8_t* packet, int length);
bool checksumMatches(const uint8_t* packet, int length);

}  // namespace GenNet
