#pragma once
// The rectangles of a buffer drawn since it was last presented. Additions
// are merged when their bounding box wastes little area and trimmed against
// rectangles already listed; nodes come from one pool for the process.

#include <cstdint>

#include "toolbox/draw/TBGeometry.h"

class TBBuffer;

inline constexpr uint32_t kTBDirtyOn = 1;       // always set by buffers
inline constexpr uint32_t kTBDirtyOutline = 4;  // flushing outlines each rectangle
inline constexpr uint32_t kTBDirtyMerge = 8;
inline constexpr uint32_t kTBDirtyTrim = 16;
inline constexpr uint32_t kTBDirtyIgnoreAdds = 32;  // set while a flush draws outlines
inline constexpr uint32_t kTBDirtyDefault = kTBDirtyOn | kTBDirtyMerge;  // 9
// Two rectangles merge when their bounding box is at most this many pixels
// larger than their two areas.
inline constexpr int32_t kTBDirtyMergeWaste = 20;
// Nodes the pool grows by when it runs dry.
inline constexpr int32_t kTBDirtyPoolGrowth = 1170;

struct TBDirtyNode {
  TBDirtyNode* next = nullptr;
  int32_t area = 0;
  uint32_t flags = 0;                                // 2: first node of an allocated block
  int32_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

class TBDirty {
 public:
  explicit TBDirty(uint32_t flags = kTBDirtyDefault) : flags_(flags) {}
  ~TBDirty() { Clear(); }
  TBDirty(const TBDirty&) = delete;
  TBDirty& operator=(const TBDirty&) = delete;

  // Grows the pool by n nodes; the total number of nodes, 0 without memory.
  static int32_t Init(int32_t n);
  // Frees the pool when no node is in use.
  static void Reset();
  static int32_t PoolSize();
  static int32_t FreeNodes();

  void Add(int32_t x, int32_t y, int32_t width, int32_t height, const TBRect* clip);
  void AddLine(const TBLine& line, const TBRect* clip);
  // Presents every rectangle through the buffer's Update (null: the current
  // buffer); the list stays as it is.
  void Flush(TBBuffer* buffer);
  void Clear();

  const TBDirtyNode* first() const { return first_; }
  int32_t totalArea() const { return totalArea_; }
  uint32_t flags() const { return flags_; }
  void SetListFlags(uint32_t flags) { flags_ = flags; }
  TBRect bounds() const { return {left_, top_, right_ - left_, bottom_ - top_}; }
  int32_t Count() const;

 private:
  // Trims n against e (flag 16); false when nothing of n is left.
  static bool Trim(TBDirtyNode* n, const TBDirtyNode* e);
  void AddSplit(const TBLine& line, const TBRect* clip, int depth);

  TBDirtyNode* first_ = nullptr;
  int32_t totalArea_ = 0;
  uint32_t flags_;
  int32_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  bool hasBounds_ = false;
};
