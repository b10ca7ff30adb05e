#include "world/simroom/NetReceive.h"

bool ServerSilenceWatch::update(bool flying, uint32_t msSinceLastMessage) {
  if (msSinceLastMessage <= kServerSilenceMs) {
    reported_ = false;
    return false;
  }
  if (!flying || reported_) return false;
  reported_ = true;
  return true;
}

int applyNetStateBlock(const uint8_t* block, size_t length, const NetStateApply& apply) {
  if (!block || length < 2) return -1;
  const size_t count = size_t(block[0]) | size_t(block[1]) << 8;
  if (count > (length - 2) / kNetStateRecordSize) return -1;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* record = block + 2 + i * kNetStateRecordSize;
    if (apply) apply(record[0], record + 1);
  }
  return int(count);
}
