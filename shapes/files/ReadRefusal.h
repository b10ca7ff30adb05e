#pragma once
// One log line for a persistent object that refuses its data, and the read error to return.

#include <cstdint>

namespace QZ {

// `why` may be a text of AssertLog::format, whose buffer this reuses.
int32_t refuseRead(const char* what, const char* why);

}  // namespace QZ
