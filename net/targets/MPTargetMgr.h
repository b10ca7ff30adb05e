#pragma once
// Which landmarks may be attacked in a network game: the server sends the
// set as a bitmap (bit i of byte i / 8, least significant first). Outside a
// network game every landmark is valid. The program owns one manager and
// hands its address to the shell library in the transfer block.

#include <cstdint>

class MPTargetMgr {
 public:
  static constexpr int kMaxBytes = 52;  // the bitmap field of the target-list message

  MPTargetMgr() = default;
  virtual ~MPTargetMgr();
  // A copy would free the bitmap twice.
  MPTargetMgr(const MPTargetMgr&) = delete;
  MPTargetMgr& operator=(const MPTargetMgr&) = delete;

  // Replaces the list. The byte count is cut to 52 and the landmark count to
  // 8 x the bytes kept, so no query reads past the bitmap; 0 when no memory.
  int buildListFromServer(const uint8_t* bytes, int byteCount, int landmarkCount);
  int isLandmarkValid(int index) const;
  const uint8_t* getList() const { return bitmap_; }
  int landmarkCount() const { return landmarkCount_; }

 private:
  uint8_t* bitmap_ = nullptr;
  void* reserved1_ = nullptr;
  void* reserved2_ = nullptr;
  uint32_t reserved3_ = 0;
  int32_t landmarkCount_ = 0;
  uint32_t reserved4_ = 0;
};

MPTargetMgr& targetManager();  // the program's manager
