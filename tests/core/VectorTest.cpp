/*
 * Checks two growable arrays, Vector and SimpleVector, and the pointer form of Vector. Capacity
 * moves in multiples of the growth given to the constructor, and a size of zero gives the storage
 * up. Operations that need room report failure by false or null and must leave the contents as
 * they were. HeapSpy makes the heap refuse requests and counts them, which shows when storage is
 * taken, kept or freed.
 */
#include "Core/code/SimpleVector.h"
#include "Core/code/Vector.h"

#include "tests/core/HeapSpy.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies the elements out so that a whole array compares in one line; a count of zero gives an
// empty range.
template <typename V>
std::vector<int> contents(const V& v) {
  return std::vector<int>(v.data(), v.data() + v.count());
}

TEST(Vector, CapacityGrowsInStepsOfTheGrowth) {
  Vector<int> v(5);
  struct Step {
    int pushes;
    // Capacity is the count rounded up to a multiple of 5, so the sixth push gives 10 and the
    // eleventh 15. The pushes add up from row to row.
    std::ptrdiff_t capacity;
  } steps[] = {{1, 5}, {5, 5}, {6, 10}, {10, 10}, {11, 15}};
  int pushed = 0;
  for (const Step& s : steps) {
    while (pushed < s.pushes) ASSERT_TRUE(v.push_back(pushed++));
    EXPECT_EQ(v.count(), s.pushes);
    EXPECT_EQ(v.capacity(), s.capacity);
  }
  EXPECT_TRUE(v.ownsStorage());
  EXPECT_EQ(*v.last(), 10);

  EXPECT_TRUE(v.setSize(0));
  EXPECT_EQ(v.count(), 0);
  EXPECT_EQ(v.capacity(), 0);
  EXPECT_EQ(v.data(), nullptr);
  EXPECT_EQ(v.last(), nullptr);

  Vector<int> textures(128);
  ASSERT_TRUE(textures.push_back(1));
  EXPECT_EQ(textures.capacity(), 128);
}

TEST(Vector, SetSizeRoundsUpAndKeepsTheElements) {
  Vector<int> v(5);
  for (int i = 0; i < 7; ++i) v.push_back(i);
  // Shrinking gives room back too: seven elements held 10 slots, three need only 5.
  ASSERT_TRUE(v.setSize(3));
  EXPECT_EQ(v.capacity(), 5);
  EXPECT_EQ(contents(v), (std::vector<int>{0, 1, 2}));
  ASSERT_TRUE(v.setSize(12));
  EXPECT_EQ(v.count(), 12);
  EXPECT_EQ(v.capacity(), 15);
  EXPECT_EQ(*v.at(2), 2);
}

TEST(Vector, InsertEraseAndTheFrontAndBackOperations) {
  Vector<int> v(5);
  v.push_back(1);
  v.push_back(2);
  v.push_back(3);

  // insertAt only opens the slot and moves the later elements up; the caller must then store the
  // value.
  ASSERT_TRUE(v.insertAt(0));
  *v.at(0) = 0;
  EXPECT_EQ(contents(v), (std::vector<int>{0, 1, 2, 3}));
  v.erase(0);
  EXPECT_EQ(contents(v), (std::vector<int>{1, 2, 3}));

  ASSERT_TRUE(v.insertAt(3));  // at the end: nothing to move
  *v.at(3) = 4;
  ASSERT_TRUE(v.insertAt(1));
  *v.at(1) = 9;
  EXPECT_EQ(contents(v), (std::vector<int>{1, 9, 2, 3, 4}));
  v.erase(v.at(1));
  // Index 3 is the 4 here, because erasing the 9 has already moved it down from index 4.
  v.erase(3);
  EXPECT_EQ(contents(v), (std::vector<int>{1, 2, 3}));

  int* front = v.push_front(7);
  ASSERT_EQ(front, v.data());
  EXPECT_EQ(contents(v), (std::vector<int>{7, 1, 2, 3}));
  v.pop_front();
  EXPECT_EQ(contents(v), (std::vector<int>{1, 2, 3}));

  const int four = 4;
  ASSERT_TRUE(v.pushCopy(&four));
  EXPECT_EQ(v.end() - v.data(), 4);
  // pop_back returns the count that remains, not the removed element: four elements give 3.
  EXPECT_EQ(v.pop_back(), 3);
  EXPECT_EQ(v.pop_back(), 2);
  EXPECT_EQ(v.pop_back(), 1);
  EXPECT_EQ(v.pop_back(), 0);
  EXPECT_EQ(v.pop_back(), 0);  // empty stays empty
  v.pop_front();
  EXPECT_EQ(v.count(), 0);
}

TEST(Vector, PushingAnElementOfItselfSurvivesTheGrowth) {
  Vector<int> v(5);
  for (int i = 0; i < 5; ++i) v.push_back(i * 10);
  ASSERT_TRUE(v.push_back(*v.at(4)));  // reallocates while holding a reference to element 4
  // There is spare room now (6 of 10 slots), so nothing is reallocated, but the shift moves
  // elements while the argument still refers to slot 5. The value has to be taken before the move.
  ASSERT_NE(v.push_front(*v.at(5)), nullptr);
  EXPECT_EQ(contents(v), (std::vector<int>{40, 0, 10, 20, 30, 40, 40}));
}

// A growth that the heap refuses keeps what the vector held and says so.
TEST(Vector, FailedGrowthKeepsTheContentsAndReportsIt) {
  Vector<int> v(5);
  for (int i = 0; i < 5; ++i) v.push_back(i);
  int* storage = v.data();

  HeapSpy heap;
  heap.failFromNowOn();
  EXPECT_FALSE(v.push_back(5));
  EXPECT_FALSE(v.insertAt(0));
  EXPECT_EQ(v.push_front(9), nullptr);
  EXPECT_FALSE(v.increment());
  EXPECT_FALSE(v.setSize(100));
  // One refused request for each of the five calls: the vector is full, so even a single insert
  // needs the heap.
  EXPECT_EQ(heap.failures, 5);
  EXPECT_EQ(heap.frees, 0);  // nothing freed: the old storage is still the vector's

  // The same address shows that the old block is given up only once a new one has been obtained.
  EXPECT_EQ(v.data(), storage);
  EXPECT_EQ(v.capacity(), 5);
  EXPECT_EQ(contents(v), (std::vector<int>{0, 1, 2, 3, 4}));
  heap.failFromNowOn(false);
  EXPECT_TRUE(v.push_back(5));
  EXPECT_EQ(contents(v), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// The first append of an empty vector has no storage to write into when its
// growth fails.
TEST(Vector, FailedFirstAppendWritesNothing) {
  Vector<double> v(5);
  HeapSpy heap;
  heap.failFromNowOn();
  EXPECT_FALSE(v.push_back(1.0));
  EXPECT_EQ(v.push_front(1.0), nullptr);
  EXPECT_EQ(v.count(), 0);
  EXPECT_EQ(v.capacity(), 0);
  EXPECT_EQ(v.data(), nullptr);
}

TEST(Vector, SizeWhoseBytesWouldOverflowIsRefusedWithoutAskingTheHeap) {
  struct Big {
    char bytes[4096];
  };
  Vector<Big> v(5);
  HeapSpy heap;
  // The count fits its type but the bytes do not: about 2^60 elements of 2^12 bytes need 2^72, so
  // the size must be checked before multiplying.
  EXPECT_FALSE(v.setSize(PTRDIFF_MAX / 8));
  EXPECT_EQ(heap.failures + heap.newBlocks, 0);
  EXPECT_EQ(v.count(), 0);
}

TEST(Vector, ForeignStorageIsReadButNeverResizedOrFreed) {
  int shared[3] = {4, 5, 6};
  {
    HeapSpy heap;
    Vector<int> v(5);
    v.setForeignStorage(shared, 3);
    EXPECT_FALSE(v.ownsStorage());
    EXPECT_EQ(contents(v), (std::vector<int>{4, 5, 6}));
    // Resizing could move or free memory that the vector does not own, so it is refused even
    // though the heap would serve it.
    EXPECT_FALSE(v.setSize(10));
    EXPECT_FALSE(v.push_back(7));
    EXPECT_EQ(v.data(), shared);
    EXPECT_EQ(v.count(), 3);
    EXPECT_EQ(heap.newBlocks + heap.regrowths + heap.frees, 0);
  }
  // Read after the vector is gone: its destructor must leave the caller's array alone.
  EXPECT_EQ(shared[2], 6);
}

TEST(Vector, FreesOwnedStorageOnDestruction) {
  HeapSpy heap;
  {
    Vector<int> v(5);
    v.push_back(1);
    v.push_back(2);
  }
  // The second push fits in the five slots taken by the first, so there is one block and one free.
  EXPECT_EQ(heap.newBlocks, 1);
  EXPECT_EQ(heap.frees, 1);
}

TEST(PointerVector, HoldsPointersInInsertionOrder) {
  int a = 1, b = 2, c = 3;
  PointerVector<int> v;
  EXPECT_EQ(v.growth(), 5);
  v.push_back(&a);
  v.push_back(&b);
  v.push_back(&c);
  // at returns the address of a slot, and the slot itself holds a pointer, so one dereference
  // gives the stored address.
  EXPECT_EQ(*v.at(0), &a);
  EXPECT_EQ(*v.last(), &c);
  EXPECT_EQ(v.end() - v.data(), 3);
}

TEST(SimpleVector, GrowsEraseChecksItsIndexAndDecrementStopsAtZero) {
  SimpleVector<int> v(5);
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(v.push_back(i));
  EXPECT_EQ(v.capacity(), 10);

  EXPECT_FALSE(v.erase(-1));
  EXPECT_FALSE(v.erase(6));
  EXPECT_EQ(contents(v), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(v.erase(0));
  // After the first erase five elements remain, so index 4 is the last valid one and removes the
  // 5.
  EXPECT_TRUE(v.erase(4));
  EXPECT_EQ(contents(v), (std::vector<int>{1, 2, 3, 4}));

  // Five calls on four elements: the last finds the vector empty, still returns true and leaves
  // the count at 0.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(v.decrement());
  EXPECT_EQ(v.count(), 0);
  EXPECT_TRUE(v.setSize(0));
  EXPECT_EQ(v.data(), nullptr);
}

TEST(SimpleVector, FailedGrowthKeepsTheContents) {
  SimpleVector<int> v(5);
  for (int i = 0; i < 5; ++i) v.push_back(i);
  HeapSpy heap;
  heap.failFromNowOn();
  EXPECT_FALSE(v.push_back(5));
  EXPECT_EQ(contents(v), (std::vector<int>{0, 1, 2, 3, 4}));

  // With no earlier storage to fall back on, a failed first push must leave the data pointer null
  // and the count 0.
  SimpleVector<int> empty(5);
  EXPECT_FALSE(empty.push_back(1));
  EXPECT_EQ(empty.count(), 0);
  EXPECT_EQ(empty.data(), nullptr);
}

}  // namespace
