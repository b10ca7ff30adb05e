#pragma once
// The toolkit's LZ method for bitmap frames: a token count, the control
// bits of all tokens, then the tokens: a literal byte, or a big-endian
// 16-bit reference of (distance - 1) << 6 | (length - 3).

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int kTBLZMinMatch = 3;
inline constexpr int kTBLZMaxMatch = 66;       // 6 bits of length
inline constexpr int kTBLZMaxDistance = 1024;  // 10 bits of distance

// Decodes a stored block into out (outSize bytes at most); the number of
// bytes written, or -1 for a block that reads past its own end or refers
// back before the start of the output.
int64_t TBLZDecode(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize);

// Encodes the bytes so that TBLZDecode gives them back.
std::vector<uint8_t> TBLZEncode(const uint8_t* data, size_t size);
