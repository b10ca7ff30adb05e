#include "simview/scene/SimViewHolder.h"

#include <limits>

#include "simview/scene/SimViewport.h"
#include "world/entity/Entity.h"

bool SimViewHolder::attach(SimViewport* viewport) {
  if (state_ != 0 || !viewport) return false;
  viewport_ = viewport;
  viewport->slotValue = 0;
  state_ = 1;
  return true;
}

bool SimViewHolder::detach(SimViewport* viewport) {
  if (!viewport_ || viewport_ != viewport) return false;
  viewport_ = nullptr;
  state_ = 0;
  return true;
}

void SimViewHolder::render(float dt, bool paused) {
  if (viewport_) viewport_->render(dt, paused);
}

void SimViewHolder::deleteViewports() {
  delete viewport_;
  viewport_ = nullptr;
  state_ = 0;
}

uint32_t SimViewHolder::nearestDistanceToPoint(const Point3F& point) const {
  if (!viewport_) return std::numeric_limits<uint32_t>::max();
  return uint32_t(mDistanceApprox(viewport_->getViewPosition(), point));
}

uint32_t SimViewHolder::nearestDistanceTo(const Entity& entity) const {
  return nearestDistanceToPoint(*entity.getPosition());
}

float SimViewHolder::distanceToPoint(const Point3F& point) const {
  if (!viewport_) return -1.0f;
  const Point3F d = point - viewport_->getViewPosition();
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

float SimViewHolder::distanceToEntity(const Entity& entity) const {
  return distanceToPoint(*entity.getPosition());
}
