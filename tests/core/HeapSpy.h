#pragma once
// Replaces the engine heap for one test: counts allocations and frees, and
// can make every allocation from some point on fail.

#include "Core/code/Heap.h"

#include <cstdlib>

class HeapSpy {
 public:
  HeapSpy() {
    current() = this;
    setHeapFunctions(&HeapSpy::reallocHook, &HeapSpy::freeHook);
  }
  ~HeapSpy() {
    setHeapFunctions(nullptr, nullptr);
    current() = nullptr;
  }
  HeapSpy(const HeapSpy&) = delete;
  HeapSpy& operator=(const HeapSpy&) = delete;

  void failFromNowOn(bool fail = true) { failing = fail; }

  int newBlocks = 0;  // allocations (a null block given)
  int regrowths = 0;  // reallocations of an existing block
  int frees = 0;
  int failures = 0;
  size_t lastBytes = 0;  // size asked for by the last call

 private:
  static HeapSpy*& current() {
    static HeapSpy* spy = nullptr;
    return spy;
  }
  static void* reallocHook(void* block, size_t bytes) {
    HeapSpy* spy = current();
    spy->lastBytes = bytes;
    if (spy->failing) {
      ++spy->failures;
      return nullptr;
    }
    ++(block ? spy->regrowths : spy->newBlocks);
    return std::realloc(block, bytes);
  }
  static void freeHook(void* block) {
    ++current()->frees;
    std::free(block);
  }

  bool failing = false;
};
