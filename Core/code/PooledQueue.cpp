#include "Core/code/PooledQueue.h"

#include "Core/code/FixedBlockPool.h"

PooledQueue::PooledQueue(FixedBlockPool* pool) : pool_(pool), ownsPool_(false) {}

PooledQueue::PooledQueue(size_t initialBlocks, size_t growthBlocks, size_t payloadSize)
    : pool_(new FixedBlockPool(initialBlocks, growthBlocks, payloadSize + sizeof(Link))),
      ownsPool_(true) {}

PooledQueue::~PooledQueue() {
  if (ownsPool_) delete pool_;
}

PooledQueue::Link* PooledQueue::linkOf(void* item) { return static_cast<Link*>(item) - 1; }

void* PooledQueue::itemOf(Link* link) { return link ? link + 1 : nullptr; }

void* PooledQueue::allocItem() {
  if (!pool_) return nullptr;
  Link* link = static_cast<Link*>(pool_->alloc());
  if (!link) return nullptr;
  link->next = nullptr;
  return itemOf(link);
}

void PooledQueue::freeItem(void* item) {
  if (pool_ && item) pool_->free(linkOf(item));
}

void PooledQueue::pushBack(void* item) {
  Link* link = linkOf(item);
  link->next = nullptr;
  if (tail_) {
    tail_->next = link;
  } else {
    head_ = link;
  }
  tail_ = link;
}

void* PooledQueue::popFront() {
  Link* link = head_;
  if (!link) return nullptr;
  head_ = link->next;
  if (!head_) tail_ = nullptr;
  link->next = nullptr;
  return itemOf(link);
}

void* PooledQueue::peekFront() const { return itemOf(head_); }

void PooledQueue::clear() {
  while (void* item = popFront()) freeItem(item);
}
