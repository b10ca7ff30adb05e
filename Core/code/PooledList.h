#pragma once
// A circular doubly-linked list of pool blocks. Each block starts with the
// link header {next, prev}; the item its users see is the payload behind
// it. The head's prev is the tail; an empty list has a null head.

#include <cstddef>

class FixedBlockPool;

class PooledList {
 public:
  explicit PooledList(FixedBlockPool* pool);  // shared with other lists, not owned
  PooledList(size_t initialBlocks, size_t growthBlocks, size_t payloadSize);  // owns its pool
  // An owned pool goes, and every item with it; on a shared pool, clear().
  ~PooledList();
  PooledList(const PooledList&) = delete;
  PooledList& operator=(const PooledList&) = delete;

  void* allocItem();           // zeroed links, not linked; null without pool or memory
  void freeItem(void* item);   // back to the pool
  void pushFront(void* item);  // before the head, and becomes the head
  std::ptrdiff_t insertAfter(void* item, void* existing);  // returns the count
  void remove(void* item);  // unlinks and clears its links; the item stays allocated
  void clear();             // unlinks and frees every item

  void* head() const;
  void* next(void* item) const;  // circular: the head follows the tail
  void* prev(void* item) const;
  std::ptrdiff_t count() const { return count_; }

 private:
  struct Link {
    Link* next;
    Link* prev;
  };
  static Link* linkOf(void* item);
  static void* itemOf(Link* link);

  Link* head_ = nullptr;
  FixedBlockPool* pool_;
  std::ptrdiff_t count_ = 0;
  bool ownsPool_;
};
