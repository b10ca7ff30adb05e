#pragma once
// Interned names: one pooled copy of each distinct text, alive until the
// table goes, so that a name's pointer can stand for the name. Matching is
// exact or, with the exact-case flag clear, ignores the case of A-Z, and the
// first spelling inserted is the one handed out.

#include "Core/code/ChunkAllocator.h"

#include <cstddef>
#include <cstdint>

class StringTable {
 public:
  StringTable();
  ~StringTable();
  StringTable(const StringTable&) = delete;
  StringTable& operator=(const StringTable&) = delete;

  // The process-wide table, built on first use and destroyed at exit.
  static StringTable& global();

  // The pooled copy of the text: a matching entry, or a new one. Null only
  // for a null text or when the heap fails.
  const char* insert(const char* text, bool exactCase);
  const char* find(const char* text, bool exactCase) const;  // null when absent

  static uint32_t hash(const char* text);  // folds the case of A-Z
  size_t bucketCount() const { return bucketCount_; }
  size_t count() const { return count_; }

 private:
  struct Entry {
    const char* text;
    Entry* next;
  };
  Entry* lookup(const char* text, uint32_t hash, bool exactCase) const;
  void rehash(size_t newBucketCount);

  Entry** buckets_ = nullptr;
  size_t bucketCount_ = 0;
  size_t count_ = 0;
  ChunkAllocator allocator_;
};
