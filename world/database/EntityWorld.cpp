#include "world/database/EntityWorld.h"

#include <cmath>

#include "world/entity/Entity.h"
#include "world/entity/Sides.h"

namespace {

// The lists kept in ascending x for the hit tests of ground objects.
constexpr uint32_t kSortedClasses[] = {kClassSoldiers,     kClassVehicles,  kClassAirDefense,
                                       kClassGroundForces, kClassBuildings, kClassGroundDebris};

// The highest squadron id that can be looked for.
constexpr uint32_t kSquadronIdLimit = 191;

}  // namespace

EntityWorld::EntityWorld() {
  for (uint32_t code : kSortedClasses) lists_[code].sortedByX = true;
  for (uint32_t i = 0; i < kPoolSize; ++i) {
    queryPool_[i] = new WorldQuery(this);
    iteratorPool_[i] = new WorldIterator(this);
  }
}

EntityWorld::~EntityWorld() {
  for (EntityList& list : lists_) {
    while (list.head) {
      Entity* entity = list.head;
      unlink(list, entity);
      delete entity;
    }
  }
  for (uint32_t i = 0; i < kPoolSize; ++i) {
    delete queryPool_[i];
    delete iteratorPool_[i];
  }
}

void EntityWorld::add(Entity* entity) {
  const uint32_t code = entity->objectClass_;
  if (code >= kObjectClassCount || entity->isLinked()) return;
  EntityList& target = lists_[code];
  if (target.sortedByX) {
    insertSorted(target, entity);
  } else {
    append(target, entity);
  }
  entity->world_ = this;
  ++target.count;
}

bool EntityWorld::remove(Entity* entity, bool force) {
  if (entity->refCount_ != 0 && !force) return false;
  if (entity->objectClass_ < kObjectClassCount && entity->isLinked() && entity->world_ == this) {
    unlink(lists_[entity->objectClass_], entity);
  }
  return true;
}

Entity* EntityWorld::getClassHead(uint32_t objectClass) const {
  return objectClass < kObjectClassCount ? lists_[objectClass].head : nullptr;
}

uint32_t EntityWorld::getClassCount(uint32_t objectClass) const {
  return objectClass < kObjectClassCount ? lists_[objectClass].count : 0;
}

void EntityWorld::refile(Entity* entity) {
  const uint32_t code = entity->objectClass_;
  if (code >= kObjectClassCount || !entity->isLinked()) return;
  EntityList& target = lists_[code];
  if (!target.sortedByX) return;
  unlink(target, entity);
  insertSorted(target, entity);
  entity->world_ = this;
  ++target.count;
}

void EntityWorld::insertSorted(EntityList& list, Entity* entity) {
  const float x = entity->position_.x;
  Entity* head = list.head;
  if (!head) {
    entity->next_ = entity->prev_ = entity;
    list.head = entity;
    return;
  }
  Entity* after;
  if (x < head->position_.x) {
    after = head->prev_;  // before the head: after the tail
    list.head = entity;
  } else {
    after = head;
    const Entity* tail = head->prev_;
    while (after != tail && after->next_->position_.x < x) after = after->next_;
  }
  entity->prev_ = after;
  entity->next_ = after->next_;
  after->next_->prev_ = entity;
  after->next_ = entity;
}

void EntityWorld::append(EntityList& list, Entity* entity) {
  Entity* head = list.head;
  if (!head) {
    entity->next_ = entity->prev_ = entity;
    list.head = entity;
    return;
  }
  Entity* tail = head->prev_;
  entity->prev_ = tail;
  entity->next_ = head;
  tail->next_ = entity;
  head->prev_ = entity;
}

void EntityWorld::unlink(EntityList& list, Entity* entity) {
  if (!entity->isLinked()) return;
  if (entity->next_ == entity) {
    list.head = nullptr;
  } else {
    entity->prev_->next_ = entity->next_;
    entity->next_->prev_ = entity->prev_;
    if (list.head == entity) list.head = entity->next_;
  }
  entity->next_ = entity->prev_ = nullptr;
  entity->world_ = nullptr;
  --list.count;
}

namespace {

// The first free slot of a pool, marked busy; null when all are busy.
template <typename T, size_t N>
T* takeSlot(T* const (&pool)[N], bool (&busy)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (busy[i]) continue;
    busy[i] = true;
    return pool[i];
  }
  return nullptr;
}

// Frees the slot of `item` and gives its index; an item of no slot was made
// on the heap while the pool was busy and is deleted: N.
template <typename T, size_t N>
uint32_t giveSlot(T* const (&pool)[N], bool (&busy)[N], T* item) {
  for (size_t i = 0; i < N; ++i) {
    if (pool[i] != item) continue;
    busy[i] = false;
    return uint32_t(i);
  }
  delete item;
  return uint32_t(N);
}

}  // namespace

WorldQuery* EntityWorld::acquireQuery() {
  WorldQuery* query = takeSlot(queryPool_, queryBusy_);
  if (!query) return new WorldQuery(this);
  query->reset();
  return query;
}

uint32_t EntityWorld::releaseQuery(WorldQuery* query) {
  return giveSlot(queryPool_, queryBusy_, query);
}

WorldIterator* EntityWorld::acquireIterator() {
  WorldIterator* iterator = takeSlot(iteratorPool_, iteratorBusy_);
  if (!iterator) return new WorldIterator(this);
  iterator->clearClasses();
  return iterator;
}

uint32_t EntityWorld::releaseIterator(WorldIterator* iterator) {
  return giveSlot(iteratorPool_, iteratorBusy_, iterator);
}

float EntityWorld::distance2D(const Entity& a, const Entity& b) {
  return std::sqrt(distanceSq2D(a, b));
}
float EntityWorld::pointDistance2D(const Point3F& p, const Entity& e) {
  return std::sqrt(pointDistanceSq2D(p, e));
}
float EntityWorld::distance3D(const Entity& a, const Entity& b) {
  return std::sqrt(distanceSq3D(a, b));
}
float EntityWorld::pointDistance3D(const Point3F& p, const Entity& e) {
  return std::sqrt(pointDistanceSq3D(p, e));
}
float EntityWorld::distanceSq2D(const Entity& a, const Entity& b) {
  return pointDistanceSq2D(a.position_, b);
}
float EntityWorld::pointDistanceSq2D(const Point3F& p, const Entity& e) {
  const float dx = e.position_.x - p.x, dy = e.position_.y - p.y;
  return dx * dx + dy * dy;
}
float EntityWorld::distanceSq3D(const Entity& a, const Entity& b) {
  return pointDistanceSq3D(a.position_, b);
}
float EntityWorld::pointDistanceSq3D(const Point3F& p, const Entity& e) {
  const Point3F d = e.position_ - p;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

bool EntityWorld::isSameSide(const Entity& a, const Entity& b) {
  return ::isSameSide(a.side_, b.side_);
}

Entity* EntityWorld::findSquadronById(uint32_t id) {
  if (id >= kSquadronIdLimit) return nullptr;
  const Entity* head = lists_[kClassSquadrons].head;
  if (!head) return nullptr;
  Entity* entity = lists_[kClassSquadrons].head;
  do {
    if (entity->id_ == id) return entity;
    entity = entity->next_;
  } while (entity != head);
  return nullptr;
}
