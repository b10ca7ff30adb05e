#pragma once
// A flight's one slot for its viewport (the simulation room's SimFlight owns
// it and hands it to the flight's view): the view attaches the viewport it
// made, renders through the slot once a frame and deletes it when the flight
// ends; it answers how far things are from the viewer.

#include <cstdint>

#include "Core/code/Point.h"

class Entity;
class SimViewport;

class SimViewHolder {
 public:
  // False when a viewport is held already.
  bool attach(SimViewport* viewport);
  bool detach(SimViewport* viewport);
  void render(float dt, bool paused);
  void deleteViewports();
  SimViewport* viewport() const { return viewport_; }

  // The approximate distance (whole metres); the largest value when none is held.
  uint32_t nearestDistanceTo(const Entity& entity) const;
  uint32_t nearestDistanceToPoint(const Point3F& point) const;
  // The squared distance; -1 when none is held.
  float distanceToEntity(const Entity& entity) const;
  float distanceToPoint(const Point3F& point) const;

 private:
  uint32_t state_ = 0;
  SimViewport* viewport_ = nullptr;
};
