#pragma once
// A plain whole-buffer LZHUF coder written the way the published program is
// (global-style tables, one pass over the input), used to check the streaming
// coder against a second, independent implementation. Framing: no length
// header; the code ends with a partly filled byte and one 0x00; missing input
// is read as 0x00.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lzhref {

std::vector<uint8_t> encode(const std::vector<uint8_t>& input);
std::vector<uint8_t> decode(const std::vector<uint8_t>& code, size_t outputSize);

}  // namespace lzhref
