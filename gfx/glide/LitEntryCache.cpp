#include "gfx/glide/LitEntryCache.h"

#include <memory>
#include <new>

#include "gfx/soft/LightMapAllocator.h"

namespace glide {

namespace {
std::unique_ptr<LitEntryCache> cache;
}

LitEntryCache::LitEntryCache(int32_t entries, int32_t buckets)
    : entries_(size_t(entries < 3 ? 3 : entries)), buckets_(size_t(buckets), nullptr) {
  // Newest end first, oldest end last, the usable entries between.
  for (size_t i = 0; i + 1 < entries_.size(); ++i) {
    entries_[i].older = &entries_[i + 1];
    entries_[i + 1].newer = &entries_[i];
  }
}

int32_t LitEntryCache::bucketOf(uint32_t key1, uint32_t key2) const {
  const int32_t h = int32_t(key1 ^ key2);
  return int32_t(uint32_t((h & 0xFFFF) ^ (h >> 16)) & uint32_t(buckets_.size() - 1));
}

void LitEntryCache::unlink(LitEntry* e) {
  e->newer->older = e->older;
  e->older->newer = e->newer;
}

void LitEntryCache::linkNewest(LitEntry* e) {
  LitEntry* head = &entries_.front();
  e->older = head->older;
  e->newer = head;
  head->older->newer = e;
  head->older = e;
}

void LitEntryCache::unfile(LitEntry* e) {
  if (!e->filed) return;
  for (LitEntry** link = &buckets_[size_t(bucketOf(e->key1, e->key2))]; *link != nullptr;
       link = &(*link)->hashNext)
    if (*link == e) {
      *link = e->hashNext;
      break;
    }
  e->hashNext = nullptr;
  e->filed = false;
}

LitEntry* LitEntryCache::take() {
  LitEntry* e = entries_.back().newer;
  if (e->lightMap != nullptr) lightMapAllocator().release(e->lightMap);
  e->lightMap = nullptr;
  unfile(e);
  unlink(e);
  linkNewest(e);
  e->lightResidency.stamp = e->generatedResidency.stamp = 0;
  e->flags = 0;
  e->source = nullptr;
  e->generator = nullptr;
  current = e;
  return e;
}

void LitEntryCache::file(LitEntry* e) {
  LitEntry*& bucket = buckets_[size_t(bucketOf(e->key1, e->key2))];
  e->hashNext = bucket;
  bucket = e;
  e->filed = true;
}

LitEntry* LitEntryCache::find(uint32_t key1, uint32_t key2) {
  for (LitEntry* e = buckets_[size_t(bucketOf(key1, key2))]; e != nullptr; e = e->hashNext)
    if (e->key1 == key1 && e->key2 == key2) {
      unlink(e);
      linkNewest(e);
      return current = e;
    }
  return current = nullptr;
}

void LitEntryCache::flush() {
  for (LitEntry*& b : buckets_) b = nullptr;
  for (LitEntry& e : entries_) {
    e.hashNext = nullptr;
    e.filed = false;
    if (e.lightMap != nullptr) lightMapAllocator().release(e.lightMap);
    e.lightMap = nullptr;
    e.flags = 0;
  }
  current = nullptr;
}

LitEntryCache* litEntryCache() { return cache.get(); }

void createLitEntryCache() {
  if (!cache) cache.reset(new (std::nothrow) LitEntryCache(2048, 2048));
}

void deleteLitEntryCache() {
  if (cache) cache->flush();
  cache.reset();
}

}  // namespace glide
