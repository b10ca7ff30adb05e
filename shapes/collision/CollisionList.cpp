#include "shapes/collision/CollisionList.h"

namespace QZ {

CollisionList::CollisionList() : block_(BlockPool1K::take()) { setCapacity(); }

CollisionList::~CollisionList() { BlockPool1K::give(block_); }

void CollisionList::setCapacity() {
  capacity_ = block_ ? int32_t((block_->size - BlockPool1K::kHeaderSize) / sizeof(Entry)) : 0;
}

CollisionList::Entry* CollisionList::append() {
  if (count_ >= capacity_) {
    BlockPool1K::Block* grown = BlockPool1K::resize(block_, size_t(count_ + 1) * sizeof(Entry));
    if (grown == nullptr) return nullptr;
    block_ = grown;
    setCapacity();
  }
  Entry* entry = &entries()[count_++];
  *entry = Entry{};
  return entry;
}

int32_t CollisionList::nearest() const {
  if (count_ == 0) return -1;
  int32_t best = 0;
  for (int32_t i = 1; i < count_; ++i)
    if (entries()[i].fraction < entries()[best].fraction) best = i;
  return best;
}

}  // namespace QZ
