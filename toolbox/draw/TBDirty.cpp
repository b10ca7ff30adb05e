#include "toolbox/draw/TBDirty.h"

#include <algorithm>
#include <cstdlib>

#include "toolbox/base/TBError.h"
#include "toolbox/base/TBMemory.h"
#include "toolbox/draw/TBBuffer.h"

namespace {

constexpr uint32_t kBlockStart = 2;
// Lines longer than this both ways are marked in pieces.
constexpr int32_t kLineSplitSize = 16;
constexpr int kMaxLineSplits = 2;

TBDirtyNode* gFree = nullptr;
int32_t gAllocated = 0;

TBDirtyNode* takeNode() {
  if (gFree == nullptr && TBDirty::Init(kTBDirtyPoolGrowth) == 0) return nullptr;
  TBDirtyNode* node = gFree;
  gFree = node->next;
  node->next = nullptr;
  return node;
}

void giveBack(TBDirtyNode* node) {
  node->next = gFree;
  gFree = node;
}

int32_t areaOf(const TBDirtyNode& n) { return (n.right - n.left) * (n.bottom - n.top); }

}  // namespace

int32_t TBDirty::Init(int32_t n) {
  if (n <= 0) return gAllocated;
  auto* block = static_cast<TBDirtyNode*>(TBAlloc(sizeof(TBDirtyNode) * size_t(n), kTBAllocZero));
  if (block == nullptr) {
    TBDebugPrintf("TBDirty::Init()\nUnable to allocate %d dirty rectangles.", n);
    return 0;
  }
  block[0].flags = kBlockStart;
  for (int32_t i = n - 1; i >= 0; --i) giveBack(&block[i]);
  gAllocated += n;
  return gAllocated;
}

int32_t TBDirty::PoolSize() { return gAllocated; }

int32_t TBDirty::FreeNodes() {
  int32_t count = 0;
  for (TBDirtyNode* n = gFree; n != nullptr; n = n->next) ++count;
  return count;
}

void TBDirty::Reset() {
  int32_t free = FreeNodes();
  if (free != gAllocated) {
    TBDebugPrintf(
        "TBDirty::Reset()\nUnable to free the unused dirty rectangles.  There are still %d "
        "rectangles in use.",
        gAllocated - free);
    return;
  }
  TBDirtyNode* starts = nullptr;
  for (TBDirtyNode* n = gFree; n != nullptr;) {
    TBDirtyNode* next = n->next;
    if ((n->flags & kBlockStart) != 0) {
      n->next = starts;
      starts = n;
    }
    n = next;
  }
  while (starts != nullptr) {
    TBDirtyNode* next = starts->next;
    TBFree(starts);
    starts = next;
  }
  gFree = nullptr;
  gAllocated = 0;
}

int32_t TBDirty::Count() const {
  int32_t count = 0;
  for (const TBDirtyNode* n = first_; n != nullptr; n = n->next) ++count;
  return count;
}

void TBDirty::Clear() {
  while (first_ != nullptr) {
    TBDirtyNode* next = first_->next;
    giveBack(first_);
    first_ = next;
  }
  totalArea_ = 0;
  left_ = top_ = right_ = bottom_ = 0;
  hasBounds_ = false;
}

bool TBDirty::Trim(TBDirtyNode* n, const TBDirtyNode* e) {
  if (n->left >= e->left && n->right <= e->right) {
    if (n->top < e->top && e->top < n->bottom && n->bottom <= e->bottom)
      n->bottom = e->top;
    else if (n->top >= e->top && n->top < e->bottom && e->bottom <= n->bottom)
      n->top = e->bottom;
  } else if (n->top >= e->top && n->bottom <= e->bottom) {
    if (n->left >= e->left && n->left < e->right && e->right <= n->right)
      n->left = e->right;
    else if (n->left < e->left && e->left < n->right && n->right <= e->right)
      n->right = e->left;
  }
  if (n->right <= n->left || n->bottom <= n->top) return false;
  n->area = areaOf(*n);
  return true;
}

void TBDirty::Add(int32_t x, int32_t y, int32_t width, int32_t height, const TBRect* clip) {
  if ((flags_ & kTBDirtyIgnoreAdds) != 0) return;
  if (clip != nullptr) {
    if (x < clip->x) {
      width -= clip->x - x;
      x = clip->x;
    }
    if (y < clip->y) {
      height -= clip->y - y;
      y = clip->y;
    }
    width = std::min(width, clip->x + clip->width - x);
    height = std::min(height, clip->y + clip->height - y);
  }
  if (width < 1 || height < 1) return;
  TBDirtyNode* n = takeNode();
  if (n == nullptr) return;
  n->flags &= kBlockStart;
  n->left = x;
  n->top = y;
  n->right = x + width;
  n->bottom = y + height;
  n->area = width * height;

  if ((flags_ & (kTBDirtyMerge | kTBDirtyTrim)) != 0 && first_ != nullptr) {
    // After a merge the walk wraps round the list until every remaining
    // rectangle has been seen once without another merge.
    TBDirtyNode* prev = nullptr;
    TBDirtyNode* e = first_;
    bool merged = false;
    int32_t toVisit = 0;
    while (true) {
      if (e == nullptr) {
        if (!merged || first_ == nullptr) break;
        prev = nullptr;
        e = first_;
      }
      if (merged && toVisit == 0) break;
      if ((flags_ & kTBDirtyTrim) != 0 && !Trim(n, e)) {
        giveBack(n);
        return;
      }
      if ((flags_ & kTBDirtyMerge) != 0) {
        TBDirtyNode box = *n;
        box.left = std::min(n->left, e->left);
        box.top = std::min(n->top, e->top);
        box.right = std::max(n->right, e->right);
        box.bottom = std::max(n->bottom, e->bottom);
        if (box.left >= box.right || box.top >= box.bottom) {
          TBDebugPrintf("TBDirty::Add()\nInternal error, created an invalid dirty rectangle!");
          giveBack(n);
          return;
        }
        int64_t boxArea = int64_t(box.right - box.left) * (box.bottom - box.top);
        if (boxArea <= int64_t(n->area) + e->area + kTBDirtyMergeWaste) {
          n->left = box.left;
          n->top = box.top;
          n->right = box.right;
          n->bottom = box.bottom;
          n->area = int32_t(boxArea);
          totalArea_ -= e->area;
          TBDirtyNode* after = e->next;
          (prev == nullptr ? first_ : prev->next) = after;
          giveBack(e);
          e = after;
          merged = true;
          toVisit = Count();
          continue;
        }
      }
      if (merged) --toVisit;
      prev = e;
      e = e->next;
    }
  }
  if (!hasBounds_) {
    hasBounds_ = true;
    left_ = n->left;
    top_ = n->top;
    right_ = n->right;
    bottom_ = n->bottom;
  } else {
    left_ = std::min(left_, n->left);
    top_ = std::min(top_, n->top);
    right_ = std::max(right_, n->right);
    bottom_ = std::max(bottom_, n->bottom);
  }
  totalArea_ += n->area;
  n->next = first_;
  first_ = n;
}

void TBDirty::AddLine(const TBLine& line, const TBRect* clip) {
  if ((flags_ & kTBDirtyIgnoreAdds) != 0) return;
  AddSplit(line, clip, 0);
}

void TBDirty::AddSplit(const TBLine& line, const TBRect* clip, int depth) {
  int32_t minX = std::min(line.x1, line.x2), maxX = std::max(line.x1, line.x2);
  int32_t minY = std::min(line.y1, line.y2), maxY = std::max(line.y1, line.y2);
  if (maxX - minX > kLineSplitSize && maxY - minY > kLineSplitSize && depth < kMaxLineSplits) {
    int32_t mx = (line.x1 + line.x2) / 2, my = (line.y1 + line.y2) / 2;
    AddSplit({line.x1, line.y1, mx, my}, clip, depth + 1);
    AddSplit({mx, my, line.x2, line.y2}, clip, depth + 1);
    AddSplit({mx + (line.x1 - mx) / 4, my + (line.y1 - my) / 4, mx + (line.x2 - mx) / 4,
              my + (line.y2 - my) / 4},
             clip, depth + 1);
    return;
  }
  if (maxX - minX < maxY - minY)
    Add(minX - 1, minY, maxX - minX + 3, maxY - minY + 1, clip);
  else
    Add(minX, minY - 1, maxX - minX + 1, maxY - minY + 3, clip);
}

void TBDirty::Flush(TBBuffer* buffer) {
  if (first_ == nullptr) return;
  if (buffer == nullptr) buffer = TBBuffer::Current();
  if (buffer == nullptr) return;
  bool outline = (flags_ & kTBDirtyOutline) != 0;
  uint32_t hadFill = 0;
  int32_t cx = 0, cy = 0, cw = 0, ch = 0;
  uint32_t ownListFlags = 0;
  if (outline) {
    hadFill = buffer->ClearFlags(kTBFill);
    buffer->GetClipRect(&cx, &cy, &cw, &ch);
    buffer->SetClipRectXYWH(0, 0, buffer->width(), buffer->height());
    if (buffer->dirty() != nullptr) {
      ownListFlags = buffer->dirty()->flags();
      buffer->dirty()->SetListFlags(ownListFlags | kTBDirtyIgnoreAdds | kTBDirtyOn);
    }
  }
  buffer->BeginDraw(1);
  for (const TBDirtyNode* n = first_; n != nullptr; n = n->next) {
    TBRect rect{n->left, n->top, n->right - n->left, n->bottom - n->top};
    if (outline) buffer->DrawRect(rect);
    buffer->Update(rect);
  }
  buffer->EndDraw(1);
  if (outline) {
    buffer->SetFlags(hadFill);
    buffer->SetClipRectXYWH(cx, cy, cw, ch);
    if (buffer->dirty() != nullptr)
      buffer->dirty()->SetListFlags(
          (ownListFlags & (kTBDirtyOutline | kTBDirtyMerge | kTBDirtyTrim | kTBDirtyIgnoreAdds)) |
          kTBDirtyOn);
  }
}
