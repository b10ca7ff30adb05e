#pragma once
// A brigade (object class 1): a mission target whose class is bound and
// walked every flight, though no flight makes one, so the list stays empty.

#include "world/damage/ATOTarget.h"

class WorldQuery;

class Brigade : public ATOTarget {
 public:
  Brigade(uint8_t type, uint8_t variant, uint32_t id);
  ~Brigade() override;
  void checkRestored() override {}

  // Also makes the query of class 1 the class walks; releaseWorld frees it
  // when the program quits.
  static void setWorld(EntityWorld* world);
  static void releaseWorld();
  static void updateAll(bool paused, float dt);
  static void deleteAll();
  static void resetAll();
  static uint32_t walkCount() { return walked_; }

 private:
  static inline EntityWorld* world_ = nullptr;
  static inline WorldQuery* query_ = nullptr;
  static inline uint32_t walked_ = 0;  // the brigades the last walk found
};
