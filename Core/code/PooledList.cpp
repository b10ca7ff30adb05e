#include "Core/code/PooledList.h"

#include "Core/code/FixedBlockPool.h"

PooledList::PooledList(FixedBlockPool* pool) : pool_(pool), ownsPool_(false) {}

PooledList::PooledList(size_t initialBlocks, size_t growthBlocks, size_t payloadSize)
    : pool_(new FixedBlockPool(initialBlocks, growthBlocks,
                               FixedBlockPool::getItemBlockSize(payloadSize))),
      ownsPool_(true) {}

PooledList::~PooledList() {
  if (ownsPool_) {
    delete pool_;
  } else {
    clear();
  }
}

PooledList::Link* PooledList::linkOf(void* item) { return static_cast<Link*>(item) - 1; }

void* PooledList::itemOf(Link* link) { return link ? link + 1 : nullptr; }

void* PooledList::allocItem() {
  if (!pool_) return nullptr;
  Link* link = static_cast<Link*>(pool_->alloc());
  if (!link) return nullptr;
  link->next = nullptr;
  link->prev = nullptr;
  return itemOf(link);
}

void PooledList::freeItem(void* item) {
  if (pool_ && item) pool_->free(linkOf(item));
}

void PooledList::pushFront(void* item) {
  Link* link = linkOf(item);
  if (!head_) {
    link->next = link;
    link->prev = link;
  } else {
    link->next = head_;
    link->prev = head_->prev;
    head_->prev->next = link;
    head_->prev = link;
  }
  head_ = link;
  ++count_;
}

std::ptrdiff_t PooledList::insertAfter(void* item, void* existing) {
  Link* link = linkOf(item);
  Link* before = linkOf(existing);
  link->next = before->next;
  link->prev = before;
  before->next->prev = link;
  before->next = link;
  return ++count_;
}

void PooledList::remove(void* item) {
  Link* link = linkOf(item);
  if (link->next == link) {
    head_ = nullptr;
  } else {
    link->prev->next = link->next;
    link->next->prev = link->prev;
    if (head_ == link) head_ = link->next;
  }
  link->next = nullptr;
  link->prev = nullptr;
  --count_;
}

void PooledList::clear() {
  if (pool_ && head_) {
    head_->prev->next = nullptr;  // break the circle at the tail
    for (Link* link = head_; link;) {
      Link* next = link->next;
      link->next = nullptr;
      link->prev = nullptr;
      pool_->free(link);
      link = next;
    }
  }
  head_ = nullptr;
  count_ = 0;
}

void* PooledList::head() const { return itemOf(head_); }

void* PooledList::next(void* item) const { return itemOf(linkOf(item)->next); }

void* PooledList::prev(void* item) const { return itemOf(linkOf(item)->prev); }
