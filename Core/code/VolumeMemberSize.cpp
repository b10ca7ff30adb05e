#include "Core/code/VolumeMemberSize.h"

#include "Core/code/AssertLog.h"
#include "Core/code/LZHCoder.h"
#include "Core/code/VolumeEntry.h"

namespace {
constexpr uint64_t kLongestRun = 127;        // the low 7 bits of a run's control byte
constexpr uint64_t kShortestMatchBits = 10;  // 1 of the length's code, 9 of the position's
}  // namespace

uint64_t maxDecodedSize(uint8_t compression, uint64_t stored) {
  switch (compression) {
    case kVolumeRunLength: return (stored + 1) / 2 * kLongestRun;
    case kVolumeLzh: return stored * 8 * LZHCoder::kLookAhead / kShortestMatchBits;
    default: return stored;
  }
}

bool memberSizeFits(const char* member, uint8_t compression, uint64_t claimed, uint64_t stored) {
  if (claimed <= maxDecodedSize(compression, stored)) return true;
  AssertLog::report(AssertLog::Warning, __FILE__, __LINE__,
                    AssertLog::format("volume member %s refused: it claims %llu bytes from %llu "
                                      "stored bytes",
                                      member != nullptr ? member : "(no name)",
                                      static_cast<unsigned long long>(claimed),
                                      static_cast<unsigned long long>(stored)));
  return false;
}
