/*
 * Drives fixed-size block pools, the linked lists and queues built on them, and a pool of blocks
 * sized in whole kilobytes. A HeapSpy in scope counts heap requests and frees and can make
 * requests fail, so growth and release are seen through its counters and not through pool
 * internals. Lists and queues are built either from counts and an item size or on a pool the test
 * declares first, which has to outlive them. An item is allocated, linked, unlinked and only then
 * freed. BlockPool1K is used through static calls, so what one test leaves in it would reach the
 * next.
 */
#include "Core/code/BlockPool1K.h"
#include "Core/code/FixedBlockPool.h"
#include "Core/code/PooledList.h"
#include "Core/code/PooledQueue.h"

#include "tests/core/HeapSpy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

TEST(FixedBlockPool, RoundsThePayloadToThePointerSize) {
  EXPECT_EQ(FixedBlockPool(1, 1, 1).blockSize(), sizeof(void*));
  EXPECT_EQ(FixedBlockPool(1, 1, 8).blockSize(), 8u);
  EXPECT_EQ(FixedBlockPool(1, 1, 13).blockSize(), 16u);
  // With 8-byte pointers, 20 rounds up to 24 and the two list links add 16, so an item of 20 bytes
  // takes a block of 40.
  EXPECT_EQ(FixedBlockPool::getItemBlockSize(20), 24u + 2 * sizeof(void*));
}

TEST(FixedBlockPool, GrowsByAChunkWhenTheFirstIsUsedUp) {
  HeapSpy heap;
  // The arguments are the blocks in the first chunk, the blocks in each later chunk and the
  // payload size. The spy is declared first so that it sees the chunk the constructor allocates.
  FixedBlockPool pool(10, 5, 8);
  EXPECT_EQ(heap.newBlocks, 1);
  std::set<void*> seen;
  for (int i = 0; i < 10; ++i) {
    void* p = pool.alloc();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(void*), 0u);
    std::memset(p, 0xAB, 8);  // the whole payload is the caller's
    seen.insert(p);
  }
  EXPECT_EQ(heap.newBlocks, 1);
  ASSERT_NE(pool.alloc(), nullptr);  // the eleventh: a chunk of five
  EXPECT_EQ(heap.newBlocks, 2);
  // Together with the eleventh block these use up the second chunk, 1 + 4 = 5, so the heap is not
  // asked a third time.
  for (int i = 0; i < 4; ++i) ASSERT_NE(pool.alloc(), nullptr);
  EXPECT_EQ(heap.newBlocks, 2);
  // Ten different addresses prove that no block was handed out twice.
  EXPECT_EQ(seen.size(), 10u);
}

TEST(FixedBlockPool, FreedBlocksAreReusedLastFreedFirst) {
  FixedBlockPool pool(4, 4, 16);
  void* a = pool.alloc();
  void* b = pool.alloc();
  pool.free(a);
  pool.free(b);
  EXPECT_EQ(pool.alloc(), b);
  EXPECT_EQ(pool.alloc(), a);
  // Freeing null has to be accepted; the test passes if the call simply returns.
  pool.free(nullptr);
}

TEST(FixedBlockPool, WithoutGrowthItRunsOutAndWhenTheHeapFailsToo) {
  // A growth of 0 fixes the capacity at the first chunk, so the third request gets null.
  FixedBlockPool fixed(2, 0, 8);
  EXPECT_NE(fixed.alloc(), nullptr);
  EXPECT_NE(fixed.alloc(), nullptr);
  EXPECT_EQ(fixed.alloc(), nullptr);

  FixedBlockPool growing(1, 4, 8);
  ASSERT_NE(growing.alloc(), nullptr);
  HeapSpy heap;
  heap.failFromNowOn();
  EXPECT_EQ(growing.alloc(), nullptr);
  // A failed growth must leave the pool usable: once the heap answers again, the same request
  // succeeds.
  heap.failFromNowOn(false);
  EXPECT_NE(growing.alloc(), nullptr);
}

TEST(FixedBlockPool, CompactFreesTheEmptyGrowthChunksOnly) {
  HeapSpy heap;
  FixedBlockPool pool(10, 5, 8);
  std::vector<void*> blocks;
  for (int i = 0; i < 11; ++i) blocks.push_back(pool.alloc());
  // The first ten blocks come from the first chunk, since growth starts with the eleventh. They
  // are the only ones that may come back after compaction.
  const std::set<void*> firstChunk(blocks.begin(), blocks.begin() + 10);
  for (void* p : blocks) pool.free(p);
  ASSERT_EQ(heap.newBlocks, 2);

  pool.compact();
  EXPECT_EQ(heap.frees, 1);  // the chunk of five

  // The free list holds exactly the ten blocks of the first chunk.
  std::set<void*> again;
  // A block of the released chunk left on the free list would turn up here and make the two sets
  // differ.
  for (int i = 0; i < 10; ++i) again.insert(pool.alloc());
  EXPECT_EQ(again, firstChunk);
  EXPECT_EQ(heap.newBlocks, 2);
  EXPECT_NE(pool.alloc(), nullptr);
  EXPECT_EQ(heap.newBlocks, 3);
}

TEST(FixedBlockPool, CompactKeepsAGrowthChunkThatIsStillInUse) {
  HeapSpy heap;
  FixedBlockPool pool(2, 2, 8);
  void* a = pool.alloc();
  void* b = pool.alloc();
  void* c = pool.alloc();  // second chunk
  void* d = pool.alloc();
  pool.free(a);
  pool.free(b);
  pool.free(c);  // d keeps the second chunk alive; the first chunk (2 = growth) goes
  pool.compact();
  EXPECT_EQ(heap.frees, 1);
  // Of the three freed blocks only c is left, because a and b went off the free list together with
  // their chunk.
  EXPECT_EQ(pool.alloc(), c);
  EXPECT_EQ(heap.newBlocks, 2);
  EXPECT_NE(pool.alloc(), nullptr);  // needs a new chunk
  EXPECT_EQ(heap.newBlocks, 3);
  pool.free(d);
}

// The list is a ring, so walking next never reaches null; the count ends the loop. For 1, 2, 3, 4
// the item is back at the head after four steps, when i is 4. The null check covers an empty list.
std::vector<int> listValues(const PooledList& list) {
  std::vector<int> values;
  void* item = list.head();
  for (std::ptrdiff_t i = 0; item && i < list.count(); ++i, item = list.next(item)) {
    values.push_back(*static_cast<int*>(item));
  }
  return values;
}

// Returns an item that is not linked yet; the caller pushes or inserts it. The pool must still
// have a block to give, as the value is written straight into it.
void* newIntItem(PooledList& list, int value) {
  void* item = list.allocItem();
  *static_cast<int*>(item) = value;
  return item;
}

TEST(PooledList, KeepsItsOrderBothWaysRound) {
  PooledList list(4, 4, sizeof(int));
  void* one = newIntItem(list, 1);
  void* two = newIntItem(list, 2);
  void* three = newIntItem(list, 3);
  void* four = newIntItem(list, 4);
  list.pushFront(three);
  list.pushFront(one);
  // The first argument is the new item and the second the one it follows. The list goes from 1, 3
  // to 1, 2, 3, and the result is the new count.
  EXPECT_EQ(list.insertAfter(two, one), 3);
  EXPECT_EQ(list.insertAfter(four, three), 4);
  EXPECT_EQ(listValues(list), (std::vector<int>{1, 2, 3, 4}));

  // The head's prev is the tail, and the tail's next is the head.
  EXPECT_EQ(list.prev(list.head()), four);
  EXPECT_EQ(list.next(four), one);
  EXPECT_EQ(list.prev(three), two);

  list.remove(three);
  EXPECT_EQ(listValues(list), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(list.next(two), four);
  EXPECT_EQ(list.prev(four), two);
  // Removing only unlinks; the item stays the caller's until it is freed here.
  list.freeItem(three);
}

TEST(PooledList, RemovingTheHeadOfTwoLeavesTheOtherLinkedToItself) {
  PooledList list(2, 2, sizeof(int));
  void* a = newIntItem(list, 1);
  void* b = newIntItem(list, 2);
  list.pushFront(b);
  list.pushFront(a);
  list.remove(a);
  EXPECT_EQ(list.head(), b);
  EXPECT_EQ(list.next(b), b);
  EXPECT_EQ(list.prev(b), b);
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(list.next(a), nullptr);  // a removed item's links are cleared
  list.remove(b);
  EXPECT_EQ(list.head(), nullptr);
  EXPECT_EQ(list.count(), 0);
  list.freeItem(a);
  list.freeItem(b);
}

TEST(PooledList, ClearReturnsEveryItemToASharedPool) {
  // Each block needs room for the two links besides the int, which getItemBlockSize adds. Growth
  // is 0 so that a block that was not returned shows up as a failed allocation.
  FixedBlockPool pool(3, 0, FixedBlockPool::getItemBlockSize(sizeof(int)));
  {
    PooledList list(&pool);
    for (int i = 0; i < 3; ++i) list.pushFront(newIntItem(list, i));
    EXPECT_EQ(list.allocItem(), nullptr);  // the pool of three is used up
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.head(), nullptr);
    for (int i = 0; i < 3; ++i) list.pushFront(newIntItem(list, i));
  }  // a list on a shared pool clears itself when it goes
  for (int i = 0; i < 3; ++i) EXPECT_NE(pool.alloc(), nullptr);
}

TEST(PooledList, AllocatedItemsHaveZeroedLinks) {
  PooledList list(1, 1, 32);
  void* item = list.allocItem();
  std::memset(item, 0xFF, 32);
  list.pushFront(item);
  list.remove(item);
  list.freeItem(item);
  void* again = list.allocItem();  // the same block, whose free link sat in the header
  EXPECT_EQ(again, item);
  EXPECT_EQ(list.next(again), nullptr);
  EXPECT_EQ(list.prev(again), nullptr);
  // Without a pool a list can still be built, but it has no items to give.
  PooledList noPool(nullptr);
  EXPECT_EQ(noPool.allocItem(), nullptr);
}

TEST(PooledQueue, IsFirstInFirstOut) {
  PooledQueue queue(10, 5, 24);  // as the input events use it
  EXPECT_EQ(queue.popFront(), nullptr);
  EXPECT_EQ(queue.peekFront(), nullptr);
  // Twelve items exceed the first chunk of ten, so the order must hold across a growth.
  for (int i = 0; i < 12; ++i) {
    void* item = queue.allocItem();
    ASSERT_NE(item, nullptr);
    std::memset(item, 0, 24);
    *static_cast<int*>(item) = i;
    queue.pushBack(item);
  }
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(*static_cast<int*>(queue.peekFront()), i);
    void* item = queue.popFront();
    EXPECT_EQ(*static_cast<int*>(item), i);
    queue.freeItem(item);
  }
  EXPECT_EQ(queue.popFront(), nullptr);
  EXPECT_EQ(queue.peekFront(), nullptr);

  // After the last pop the queue is empty at both ends: a new item is alone in it.
  void* item = queue.allocItem();
  queue.pushBack(item);
  // A tail still pointing at the last popped item would link the new one behind it and leave the
  // front empty.
  EXPECT_EQ(queue.peekFront(), item);
  EXPECT_EQ(queue.popFront(), item);
  EXPECT_EQ(queue.popFront(), nullptr);
  queue.freeItem(item);
}

TEST(PooledQueue, ClearReturnsTheItemsToThePool) {
  // A queue item carries one link, against two in a list, hence a single pointer on top of the
  // payload.
  FixedBlockPool pool(2, 0, 24 + sizeof(void*));
  PooledQueue queue(&pool);
  queue.pushBack(queue.allocItem());
  queue.pushBack(queue.allocItem());
  EXPECT_EQ(queue.allocItem(), nullptr);
  queue.clear();
  EXPECT_EQ(queue.peekFront(), nullptr);
  EXPECT_NE(queue.allocItem(), nullptr);
  EXPECT_NE(queue.allocItem(), nullptr);
}

// Empties the shared free list after each test, so that a take in the next one has to go to the
// heap and its counts start from a known state.
class BlockPool1KTest : public testing::Test {
 protected:
  void TearDown() override { BlockPool1K::freeAll(); }
};

TEST_F(BlockPool1KTest, ResizeRoundsToWholeKilobytesPlusTheHeader) {
  struct Case {
    size_t payload, size;
  } cases[] = {
      {1, 1024 + BlockPool1K::kHeaderSize},    {1024, 1024 + BlockPool1K::kHeaderSize},
      {1025, 2048 + BlockPool1K::kHeaderSize}, {0, BlockPool1K::kHeaderSize},
      {5000, 5120 + BlockPool1K::kHeaderSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    HeapSpy heap;
    // Resizing null allocates a new block. A payload of 1025 needs two kilobytes, 5000 needs five
    // (5120), and 0 leaves just the header.
    BlockPool1K::Block* block = BlockPool1K::resize(nullptr, c.payload);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(heap.lastBytes, c.size);
    EXPECT_EQ(block->size, c.size);
    EXPECT_EQ(block->magic, BlockPool1K::kMagic);
    // Goes straight back to the heap, so the pool's free list stays empty between cases.
    heapFree(block);
  }
}

TEST_F(BlockPool1KTest, TakeGiveReusesABlockWithItsRealSize) {
  HeapSpy heap;
  BlockPool1K::Block* block = BlockPool1K::take();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->size, BlockPool1K::kNewBlockSize);
  EXPECT_EQ(block->magic, BlockPool1K::kMagic);
  std::memset(BlockPool1K::payload(block), 0x5A, 1024);

  // The block may move, so the returned pointer replaces the old one. 3000 bytes round up to 3072,
  // and the header records that size.
  block = BlockPool1K::resize(block, 3000);  // grown by its user
  ASSERT_NE(block, nullptr);
  std::memset(BlockPool1K::payload(block), 0x5A, 3000);
  BlockPool1K::give(block);

  BlockPool1K::Block* again = BlockPool1K::take();
  EXPECT_EQ(again, block);
  EXPECT_EQ(again->size, 3072 + BlockPool1K::kHeaderSize);
  EXPECT_EQ(again->magic, BlockPool1K::kMagic);
  // The spy does not count the resize as a new block, and the second take was served from the free
  // list.
  EXPECT_EQ(heap.newBlocks, 1);

  BlockPool1K::Block* fresh = BlockPool1K::take();  // the free list is empty again
  EXPECT_NE(fresh, again);
  EXPECT_EQ(heap.newBlocks, 2);
  BlockPool1K::give(again);
  BlockPool1K::give(fresh);
  BlockPool1K::freeAll();
  EXPECT_EQ(heap.frees, 2);
}

TEST_F(BlockPool1KTest, FailedResizeLeavesTheOldBlockIntact) {
  BlockPool1K::Block* block = BlockPool1K::take();
  ASSERT_NE(block, nullptr);
  std::memset(BlockPool1K::payload(block), 0x33, 1024);
  {
    HeapSpy heap;
    heap.failFromNowOn();
    // On failure the old block still belongs to the caller, so the result must not overwrite the
    // only pointer to it.
    EXPECT_EQ(BlockPool1K::resize(block, 1 << 20), nullptr);
    EXPECT_EQ(BlockPool1K::take(), nullptr);  // no free block and no heap
  }
  // The header must not take the new size before the heap has delivered.
  EXPECT_EQ(block->size, BlockPool1K::kNewBlockSize);
  EXPECT_EQ(block->magic, BlockPool1K::kMagic);
  const unsigned char* bytes = static_cast<unsigned char*>(BlockPool1K::payload(block));
  EXPECT_TRUE(std::all_of(bytes, bytes + 1024, [](unsigned char b) { return b == 0x33; }));
  BlockPool1K::give(block);
}

}  // namespace
