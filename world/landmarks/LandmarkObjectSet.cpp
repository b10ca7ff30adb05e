#include "world/landmarks/LandmarkObjectSet.h"

#include <cmath>
#include <span>

#include "services/prefs/GamePreferences.h"
#include "world/damage/DamageableEntity.h"
#include "world/entity/ObjectClass.h"
#include "world/landmarks/ObjectSetFile.h"
#include "world/landmarks/SetDamageBlock.h"
#include "world/landmarks/SetMaintenance.h"

namespace {

// Days of repair per unit of damage level, by building type 0 to 32; 0 for
// the higher types.
constexpr uint16_t kRepairDays[] = {2,  1,  5,  3, 3,  5,    20,   5, 5, 5, 8,  1, 1,  1, 2, 2, 5,
                                    12, 30, 30, 0, 90, 1000, 1000, 2, 2, 2, 25, 7, 10, 3, 2, 1};

uint32_t repairDaysOf(uint8_t type) {
  return type < std::size(kRepairDays) ? kRepairDays[type] : 0;
}

}  // namespace

LandmarkObjectSet::LandmarkObjectSet(IADSEntity& owner, uint32_t& objectCounter)
    : owner_(owner), objectCounter_(objectCounter) {
  objectSetFileName(owner.getObjectClass(), owner.getType(), owner.getVariant(), fileName_);
  load();
}

LandmarkObjectSet::~LandmarkObjectSet() {
  if (spawned_) despawnAll();
  for (auto& item : items_) item->despawn();  // none outlives its set
}

void LandmarkObjectSet::load() {
  loaded_ = true;
  std::vector<ObjectSetEntry> entries;
  readObjectSet(fileName_, owner_.getRotation()->z, objectCounter_, entries);
  items_.reserve(entries.size());
  for (const ObjectSetEntry& e : entries)
    items_.push_back(std::make_unique<LandmarkObjectItem>(owner_, e));
}

bool LandmarkObjectSet::update(float rangeSq, float, float viewerDistanceSq) {
  const int32_t limit = setDetailLimit(prefs::groundDetail());
  if (!loaded_) load();
  bool active = false;
  for (auto& item : items_) {
    const bool spawned = item->entity() != nullptr;
    switch (setItemAction(spawned, item->entry().detail, limit, viewerDistanceSq, rangeSq)) {
      case SetAction::Despawn: item->despawnIfAllowed(); break;
      case SetAction::Spawn: item->spawn(); break;
      case SetAction::Keep: break;
    }
    active = active || spawned || item->entity() != nullptr;
  }
  return active;
}

void LandmarkObjectSet::spawnAll() {
  if (!loaded_) load();
  for (auto& item : items_)
    if (!item->entity()) item->spawn();
  spawned_ = true;
}

void LandmarkObjectSet::despawnAll() {
  for (auto& item : items_)
    if (item->entity()) item->despawn();
  spawned_ = false;
}

float LandmarkObjectSet::damageFraction() {
  float damage = 0.0f, strength = 0.0f;
  forEachMember([&](const DamageableEntity& e) {
    damage += e.getDamage();
    strength += e.getStrength();
  });
  damageFraction_ = strength > 0.0f ? damage / strength : 0.0f;
  return damageFraction_;
}

DamageableEntity* LandmarkObjectSet::firstMember() const {
  for (const auto& item : items_)
    if (item->entity()) return item->entity();
  return nullptr;
}

std::unique_ptr<DamageStateBlob> LandmarkObjectSet::getDamageState() {
  if (!loaded_) return nullptr;
  brigadeFraction_ = 0.0f;
  std::vector<std::span<const uint8_t>> parts;
  parts.reserve(items_.size());
  size_t total = 0;
  for (auto& item : items_) {
    const DamageStateBlob* state = item->captureState();
    parts.emplace_back(state ? std::span<const uint8_t>(state->bytes.get(), state->size)
                             : std::span<const uint8_t>());
    total += parts.back().size();
  }
  if (total == 0) return nullptr;
  const std::vector<uint8_t> block = packSetDamageBlock(parts, damageFraction());
  std::unique_ptr<DamageStateBlob> blob = DamageStateBlob::make(uint32_t(block.size()));
  std::copy(block.begin(), block.end(), blob->bytes.get());
  return blob;
}

bool LandmarkObjectSet::setDamageState(const DamageStateBlob* blob) {
  if (!blob) return true;
  if (!loaded_) load();
  std::vector<std::span<const uint8_t>> parts;
  float fraction = 0.0f;
  if (!unpackSetDamageBlock(std::span<const uint8_t>(blob->bytes.get(), blob->size), items_.size(),
                            parts, fraction))
    return false;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (parts[i].empty()) continue;
    std::unique_ptr<DamageStateBlob> copy = DamageStateBlob::make(uint32_t(parts[i].size()));
    std::copy(parts[i].begin(), parts[i].end(), copy->bytes.get());
    items_[i]->adoptState(std::move(copy));
  }
  damageFraction_ = std::isfinite(fraction) ? fraction : 0.0f;
  return true;
}

void LandmarkObjectSet::save(std::vector<uint8_t>& out) {
  out.push_back(loaded_ ? 1 : 0);
  if (!loaded_) return;
  for (auto& item : items_) item->save(out);
}

bool LandmarkObjectSet::restore(const uint8_t* in, size_t available, size_t& used) {
  used = 0;
  if (available < 1) return false;
  size_t at = 1;
  if (in[0] != 0) {
    if (!loaded_) load();
    for (auto& item : items_) {
      size_t taken = 0;
      if (!item->load(in + at, available - at, taken)) return false;
      at += taken;
    }
  }
  used = at;
  return true;
}

void LandmarkObjectSet::advanceRepair(uint32_t today) {
  if (!loaded_) load();
  for (auto& item : items_) {
    if (item->entry().objectClass != kClassBuildings) continue;
    if (item->repairLevel() < item->damageLevel()) {
      const float days =
          (item->damageLevel() - item->repairLevel()) * float(repairDaysOf(item->entry().type));
      item->scheduleRepair(today + uint32_t(std::trunc(days)), item->damageLevel());
    } else if (item->repairDate() <= today) {
      item->repair();
    }
  }
}
