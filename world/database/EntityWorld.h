#pragma once
// Every entity of the simulation, one intrusive list per object class, and
// the searches over them: per-frame walks, hit tests in an x window, target
// picks by class, type, side, id, range and cone, and distances. The world
// owns no entity while it runs; whatever is left when it is destroyed is
// unlinked and deleted. Main thread only.

#include <cstdint>

#include "Core/code/Point.h"
#include "world/database/WorldIterator.h"
#include "world/database/WorldQuery.h"
#include "world/entity/ObjectClass.h"

class Entity;

struct EntityList {
  Entity* head = nullptr;  // the head's prev is the tail
  uint32_t count = 0;
  bool sortedByX = false;  // kept in ascending x (metres)
};

// The common arguments of the picks: around an anchor in metres, within a
// range, of a side (kAnySide: any), at most a condition, within a cone of
// half-angle coneDeg about headingDeg (180 or more: no cone).
struct PickArea {
  Point3F anchor;
  float range;
  uint8_t side;
  uint8_t maxCondition;
  float headingDeg;
  float coneDeg;
};

class EntityWorld {
 public:
  static constexpr uint32_t kPoolSize = 8;
  static constexpr uint32_t kNotPooled = kPoolSize;  // release of a heap-made one

  EntityWorld();
  ~EntityWorld();
  EntityWorld(const EntityWorld&) = delete;
  EntityWorld& operator=(const EntityWorld&) = delete;

  void add(Entity* entity);
  // Refused (false) while the entity is referenced, unless forced.
  bool remove(Entity* entity, bool force);
  Entity* getClassHead(uint32_t objectClass) const;
  uint32_t getClassCount(uint32_t objectClass) const;
  void refile(Entity* entity);  // after a move: re-sorts it in an x-sorted list

  // A free pool slot, or (all eight busy) a new one on the heap, which
  // the release then deletes. Release gives the slot index, or kNotPooled.
  WorldQuery* acquireQuery();
  uint32_t releaseQuery(WorldQuery* query);
  WorldIterator* acquireIterator();
  uint32_t releaseIterator(WorldIterator* iterator);

  Entity* findNearest(WorldQuery& query, const PickArea& area);
  Entity* findNearestIter(WorldIterator& iterator, const PickArea& area);
  // A uniformly chosen accepted entity; none drawn from the generator when
  // nothing is accepted.
  Entity* pickRandom(WorldQuery& query, const PickArea& area);
  Entity* pickRandomIter(WorldIterator& iterator, const PickArea& area);

  static float distance2D(const Entity& a, const Entity& b);
  static float pointDistance2D(const Point3F& p, const Entity& e);
  static float distance3D(const Entity& a, const Entity& b);
  static float pointDistance3D(const Point3F& p, const Entity& e);
  static float distanceSq2D(const Entity& a, const Entity& b);
  static float pointDistanceSq2D(const Point3F& p, const Entity& e);
  static float distanceSq3D(const Entity& a, const Entity& b);
  static float pointDistanceSq3D(const Point3F& p, const Entity& e);
  static bool isSameSide(const Entity& a, const Entity& b);

  // Squadron ids of 191 and above give null at once.
  Entity* findSquadronById(uint32_t id);

 private:
  friend class WorldQuery;
  friend class WorldIterator;

  const EntityList& list(uint32_t objectClass) const { return lists_[objectClass]; }
  void insertSorted(EntityList& list, Entity* entity);
  void append(EntityList& list, Entity* entity);
  void unlink(EntityList& list, Entity* entity);
  template <typename Walk>
  Entity* nearest(Walk& walk, const PickArea& area);
  template <typename Walk>
  Entity* random(Walk& walk, const PickArea& area);

  EntityList lists_[kObjectClassCount];
  WorldQuery* queryPool_[kPoolSize];
  WorldIterator* iteratorPool_[kPoolSize];
  bool queryBusy_[kPoolSize] = {};
  bool iteratorBusy_[kPoolSize] = {};
};
