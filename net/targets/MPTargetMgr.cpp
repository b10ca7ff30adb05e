#include "net/targets/MPTargetMgr.h"

#include "net/game/NetGameQueries.h"

#include <algorithm>
#include <cstring>
#include <new>

MPTargetMgr& targetManager() {
  static MPTargetMgr manager;
  return manager;
}

MPTargetMgr::~MPTargetMgr() {
  delete[] bitmap_;
  bitmap_ = nullptr;
  landmarkCount_ = 0;
}

int MPTargetMgr::buildListFromServer(const uint8_t* bytes, int byteCount, int landmarkCount) {
  delete[] bitmap_;
  bitmap_ = nullptr;
  landmarkCount_ = 0;
  const int kept = bytes ? std::clamp(byteCount, 0, kMaxBytes) : 0;
  bitmap_ = new (std::nothrow) uint8_t[kept > 0 ? kept : 1]();
  if (!bitmap_) return 0;
  if (kept > 0) std::memcpy(bitmap_, bytes, size_t(kept));
  landmarkCount_ = std::clamp(landmarkCount, 0, kept * 8);
  return 1;
}

int MPTargetMgr::isLandmarkValid(int index) const {
  if (isSinglePlayer()) return 1;
  if (!bitmap_ || index < 0 || index >= landmarkCount_) return 0;
  return (bitmap_[index / 8] >> (index % 8)) & 1;
}
