#pragma once
// The Glide renderer's lit textures: per area the source texture and its
// light map kept as two board textures and multiplied on the board. Entries
// are found by two keys through a hash and reused least recently used first.

#include <cstdint>
#include <vector>

#include "gfx/GFXFunctionTable.h"
#include "gfx/GFXTextureResidency.h"

class GFXBitmap;
struct LightMap;

namespace glide {

struct LitEntry {
  uint32_t key1 = 0, key2 = 0;
  uint32_t flags = 0;  // kLightOnBoard
  bool exactFit = false;
  LitEntry* hashNext = nullptr;
  LitEntry* newer = nullptr;
  LitEntry* older = nullptr;
  bool filed = false;
  float baseSScale = 0, baseTScale = 0, baseSOffset = 0, baseTOffset = 0;
  float lightSScale = 0, lightTScale = 0, lightSOffset = 0, lightTOffset = 0;
  int32_t lightWidth = 1, lightHeight = 1;
  GFXBitmap* source = nullptr;
  LightMap* lightMap = nullptr;
  GFXTextureResidency lightResidency;
  GFXTextureResidency generatedResidency;
  int32_t generatedPaletteId = -1;
  int32_t generatedSize = 0;
  uintptr_t contentId = 0;
  GFXTextureGenerator generator = nullptr;

  static constexpr uint32_t kLightOnBoard = 1;
};

class LitEntryCache {
 public:
  LitEntryCache(int32_t entries, int32_t buckets);

  // The least recently used entry, emptied, at the newest end and current.
  LitEntry* take();
  void file(LitEntry* entry);
  // Found: current and newest. Else current is null.
  LitEntry* find(uint32_t key1, uint32_t key2);
  // Every bucket emptied, current null, light maps given back.
  void flush();
  uint32_t nextId() {
    const uint32_t id = idCounter_;
    idCounter_ += 4;
    return id;
  }

  LitEntry* current = nullptr;

 private:
  int32_t bucketOf(uint32_t key1, uint32_t key2) const;
  void unlink(LitEntry* e);
  void linkNewest(LitEntry* e);
  void unfile(LitEntry* e);

  std::vector<LitEntry> entries_;  // the first and last are the ends of the use list
  std::vector<LitEntry*> buckets_;
  uint32_t idCounter_ = 1;
};

LitEntryCache* litEntryCache();
void createLitEntryCache();
void deleteLitEntryCache();

}  // namespace glide
