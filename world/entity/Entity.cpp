/*
 * Keeps an entity's position, rotation and two transforms in step, and counts the references held
 * on it. The position and rotation setters end in rebuildTransforms, so a reader of either matrix
 * needs no refresh call. The degrees are worked out late: setRotation only marks them stale and
 * getOrientationDegrees computes them on demand.
 */
#include "world/entity/Entity.h"

#include <limits>

#include "services/sound/Sound.h"
#include "world/database/EntityWorld.h"
#include "world/entity/ObjectClass.h"
#include "world/maths/SimAngles.h"
#include "world/maths/SimUnits.h"

Entity::Entity(uint32_t objectClass, uint8_t type, uint8_t variant, uint32_t id)
    : id_(id), objectClass_(objectClass), type_(type), variant_(variant) {
  rebuildTransforms();
}

// An entity deleted while still linked leaves its list first, so the world
// never keeps a dangling entry.
Entity::~Entity() {
  if (isLinked() && world_) world_->remove(this, true);
  sfxForgetEntity(this);
  objectClass_ = kDeletedClass;
}

void Entity::setPosition(const Point3F& metres) {
  position_ = metres;
  positionFeet_ = metres * kMetresToFeet;
  // The new position is stored first, because the world's lists are sorted by x.
  if (isLinked() && world_) world_->refile(this);
  rebuildTransforms();
}

void Entity::setPositionFeet(const Point3F& feet) { setPosition(feet * kFeetToMetres); }

void Entity::setRotation(const Point3F& radians) {
  orientationValid_ = false;
  rotation_ = radians;
  rebuildTransforms();
}

const float* Entity::getOrientationDegrees() {
  if (!orientationValid_) {
    // Rotation about z runs against the heading: a quarter turn of -90 degrees in rotation_.z
    // reads as heading 90.
    orientationDegrees_[0] = radToDegNormalized(-rotation_.z);
    orientationDegrees_[1] = normalizeAngle180(radToDegNormalized(rotation_.x));
    orientationDegrees_[2] = normalizeAngle180(radToDegNormalized(rotation_.y));
    orientationValid_ = true;
  }
  return orientationDegrees_;
}

void Entity::setOrientationDegrees(float heading, float pitch, float roll) {
  orientationDegrees_[0] = heading;
  orientationDegrees_[1] = pitch;
  orientationDegrees_[2] = roll;
  rotation_.set(degToRad(pitch), degToRad(roll), degToRad(-heading));
  orientationValid_ = true;
  rebuildTransforms();
}

void Entity::addReference(const void*) {
  // Stops at the maximum, since wrapping to 0 would let canDelete pass while holders remain.
  if (refCount_ != std::numeric_limits<uint32_t>::max()) ++refCount_;
}

void Entity::releaseReference(const void*) {
  if (refCount_ != 0) --refCount_;
}

void Entity::releaseSelfReference() {
  if (selfRefCount_ != 0) --selfRefCount_;
}

// Raises both counts, so an attached voice does not keep canDelete from passing.
void Entity::addSoundReference() {
  addReference(this);
  addSelfReference();
}

void Entity::releaseSoundReference() {
  releaseReference(this);
  releaseSelfReference();
}

void Entity::rebuildTransforms() {
  objectToWorld_.set(EulerF(rotation_.x, rotation_.y, rotation_.z), position_);
  worldToObject_ = objectToWorld_;
  worldToObject_.inverse();
}
