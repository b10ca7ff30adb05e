#pragma once
// The base of every object of the simulated world. It holds what the world
// files and searches by (class, type, variant, side, id, position) and what
// renderers and physics steps need (position in metres and feet, rotation,
// both transforms, velocity). A concrete class sets the side, condition,
// position and rotation in its constructor and links the object into the
// world; it unlinks it (EntityWorld::remove) before it is deleted.
//
// A sound voice attached to the entity is one of its own references, and
// the entity's voices stop when it goes.

#include <cstdint>

#include "Core/code/Matrix.h"
#include "Core/code/Point.h"
#include "services/sound/SfxEntity.h"

class EntityWorld;

class Entity : public Sfx::SoundEntity {
 public:
  Entity(uint32_t objectClass, uint8_t type, uint8_t variant, uint32_t id);
  virtual ~Entity();
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  uint32_t getId() const { return id_; }
  uint32_t getObjectClass() const { return objectClass_; }
  uint8_t getType() const { return type_; }
  uint8_t getVariant() const { return variant_; }
  uint8_t getSide() const { return side_; }
  void setSide(uint8_t side) { side_ = side; }
  uint8_t getCondition() const { return condition_; }
  void setCondition(uint8_t condition) { condition_ = condition; }

  const Point3F* getPosition() const { return &position_; }  // metres
  const Point3F* getPositionFeet() const { return &positionFeet_; }
  const Point3F* getRotation() const { return &rotation_; }  // radians about x, y, z
  const Point3F& getVelocity() const { return velocity_; }   // metres per second
  void setVelocity(const Point3F& velocity) { velocity_ = velocity; }
  const TMat3F& getObjectToWorld() const { return objectToWorld_; }
  const TMat3F& getWorldToObject() const { return worldToObject_; }

  // Both re-file a linked entity in the world's x-sorted lists.
  void setPosition(const Point3F& metres);
  void setPositionFeet(const Point3F& feet);
  void setRotation(const Point3F& radians);
  // Heading, pitch and roll in degrees: computed from the rotation when
  // needed, or exactly the values last given to setOrientationDegrees.
  const float* getOrientationDegrees();
  void setOrientationDegrees(float heading, float pitch, float roll);
  float getHeadingDegrees() { return getOrientationDegrees()[0]; }

  // References other objects hold on this one (targets, voices, cameras,
  // shooters); the entity can go once all of them are its own.
  void addReference(const void* holder);
  void releaseReference(const void* holder);
  void addSelfReference() { ++selfRefCount_; }
  void releaseSelfReference();
  bool canDelete() const { return selfRefCount_ >= refCount_; }
  uint32_t getReferenceCount() const { return refCount_; }

  bool isLinked() const { return next_ != nullptr; }

  // Sfx::SoundEntity
  Point3F soundPosition() const override { return position_; }
  Point3F soundVelocity() const override { return velocity_; }
  void addSoundReference() override;
  void releaseSoundReference() override;

 private:
  friend class EntityWorld;
  friend class WorldQuery;
  friend class WorldIterator;

  void rebuildTransforms();

  Entity* next_ = nullptr;  // the class's circular list in the world
  Entity* prev_ = nullptr;
  EntityWorld* world_ = nullptr;  // the world it is linked in
  // 32 bits: a count that stopped at 255 would let canDelete pass while
  // references are still held.
  uint32_t refCount_ = 0;
  uint32_t selfRefCount_ = 0;
  TMat3F objectToWorld_;
  TMat3F worldToObject_;
  uint32_t id_;
  uint32_t objectClass_;
  uint8_t type_;
  uint8_t variant_;
  Point3F position_{0.0f, 0.0f, 0.0f};
  Point3F positionFeet_{0.0f, 0.0f, 0.0f};
  Point3F rotation_{0.0f, 0.0f, 0.0f};
  bool orientationValid_ = false;
  float orientationDegrees_[3] = {0.0f, 0.0f, 0.0f};
  Point3F velocity_{0.0f, 0.0f, 0.0f};
  uint8_t condition_ = 0;
  uint8_t side_ = 0;
};
