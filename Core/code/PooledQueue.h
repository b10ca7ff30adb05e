#pragma once
// A first-in-first-out queue of pool blocks. Each block starts with the link
// to the next item; the item its users see is the payload behind it.

#include <cstddef>

class FixedBlockPool;

class PooledQueue {
 public:
  explicit PooledQueue(FixedBlockPool* pool);                                  // shared, not owned
  PooledQueue(size_t initialBlocks, size_t growthBlocks, size_t payloadSize);  // owns its pool
  ~PooledQueue();  // deletes the pool when it owns it
  PooledQueue(const PooledQueue&) = delete;
  PooledQueue& operator=(const PooledQueue&) = delete;

  void* allocItem();          // a payload with a cleared link; null without pool or memory
  void freeItem(void* item);  // back to the pool
  void pushBack(void* item);
  void* popFront();  // null when empty; the caller frees the item
  void* peekFront() const;
  void clear();  // unlinks every item and returns it to the pool

 private:
  struct Link {
    Link* next;
  };
  static Link* linkOf(void* item);
  static void* itemOf(Link* link);

  FixedBlockPool* pool_;
  Link* tail_ = nullptr;
  Link* head_ = nullptr;
  bool ownsPool_;
};
