#include "Core/code/StringTable.h"

#include "Core/code/AsciiCase.h"
#include "Core/code/Heap.h"

#include <cstring>

namespace {

constexpr size_t kChunkSize = 16376;
constexpr size_t kFirstBucketCount = 29;

template <typename T>
T** newPointerArray(size_t count) {
  T** array = static_cast<T**>(heapRealloc(nullptr, count * sizeof(T*)));
  if (array) std::memset(array, 0, count * sizeof(T*));
  return array;
}

}  // namespace

StringTable::StringTable() : allocator_(kChunkSize) {
  buckets_ = newPointerArray<Entry>(kFirstBucketCount);
  if (buckets_) bucketCount_ = kFirstBucketCount;
}

StringTable::~StringTable() { heapFree(buckets_); }

StringTable& StringTable::global() {
  static StringTable table;
  return table;
}

uint32_t StringTable::hash(const char* text) {
  uint32_t h = 0;
  for (const char* p = text; *p; ++p) {
    const uint32_t t = static_cast<uint32_t>(static_cast<signed char>(asciiLower(*p)));
    h = (t * t) ^ (h * 2);
  }
  return h;
}

StringTable::Entry* StringTable::lookup(const char* text, uint32_t h, bool exactCase) const {
  if (bucketCount_ == 0) return nullptr;
  for (Entry* e = buckets_[h % bucketCount_]; e; e = e->next) {
    if (exactCase ? std::strcmp(e->text, text) == 0 : equalIgnoringCase(e->text, text)) return e;
  }
  return nullptr;
}

const char* StringTable::find(const char* text, bool exactCase) const {
  if (!text) return nullptr;
  const Entry* e = lookup(text, hash(text), exactCase);
  return e ? e->text : nullptr;
}

const char* StringTable::insert(const char* text, bool exactCase) {
  if (!text || bucketCount_ == 0) return nullptr;
  const uint32_t h = hash(text);
  if (const Entry* e = lookup(text, h, exactCase)) return e->text;

  const size_t bytes = std::strlen(text) + 1;
  Entry* entry = static_cast<Entry*>(allocator_.allocate(sizeof(Entry)));
  char* copy = entry ? static_cast<char*>(allocator_.allocate(bytes)) : nullptr;
  if (!copy) return nullptr;
  std::memcpy(copy, text, bytes);
  entry->text = copy;
  entry->next = nullptr;
  Entry** link = &buckets_[h % bucketCount_];
  while (*link) link = &(*link)->next;
  *link = entry;
  ++count_;

  if (count_ > 2 * bucketCount_) rehash(4 * bucketCount_ - 1);
  return copy;
}

// Entries keep their order within a chain, so among spellings that differ
// only in case the first inserted stays the one a case-insensitive lookup
// finds (pushing onto the chain fronts would reverse them and change the
// pointer handed out for a name after a growth).
void StringTable::rehash(size_t newBucketCount) {
  Entry** grown = newPointerArray<Entry>(newBucketCount);
  if (!grown) return;  // keep the old buckets: lookups stay right, chains just grow longer
  Entry** tails = newPointerArray<Entry>(newBucketCount);
  if (!tails) {
    heapFree(grown);
    return;
  }
  for (size_t b = 0; b < bucketCount_; ++b) {
    for (Entry* e = buckets_[b]; e;) {
      Entry* next = e->next;
      const size_t nb = hash(e->text) % newBucketCount;
      e->next = nullptr;
      if (tails[nb]) {
        tails[nb]->next = e;
      } else {
        grown[nb] = e;
      }
      tails[nb] = e;
      e = next;
    }
  }
  heapFree(tails);
  heapFree(buckets_);
  buckets_ = grown;
  bucketCount_ = newBucketCount;
}
