#pragma once
// The display object of an aircraft: the shape with its table of 73 named
// parts (part i is the aircraft's damage zone i), the control-surface, gear
// and propeller animations, and the weapon mounts' places. It answers what
// the aircraft asks (aircraft/display/PlaneDisplay.h); headless: it draws
// nothing, neither muzzle flashes, stores nor part fires.

#include <cstdint>

#include "aircraft/display/PlaneDisplay.h"
#include "shapes/instance/AnimationThread.h"
#include "simview/objects/TDShapeObject.h"

class TDPlaneObject : public TDShapeObject, public aircraft::PlaneDisplay {
 public:
  static constexpr int kMountKinds = 5, kMountRows = 20, kMountColumns = 16;
  static const char* partName(int part);  // "" for 71 and 72

  TDPlaneObject();
  ~TDPlaneObject() override;

  // Registers these objects as the aircraft's display objects.
  static void registerWithAircraft();

  int32_t partNode(int part) const;

  // aircraft::PlaneDisplay
  bool loadShape(const char* name) override;
  bool unloadShape() override;
  float getRadius() const override { return TDShapeObject::getRadius(); }
  double getFarDistance() const override { return TDShapeObject::getFarDistance(); }
  bool getPartCenter(int part, Point3F& out) const override;
  bool getPartExtent(int part, Point3F& out) const override;
  bool lineTest(const Point3F& start, const Point3F& end, aircraft::LineHit& hit) override;
  int findPartByNode(int32_t node) const override;
  const char* nodeName(int32_t node) const override;
  bool collectPartNodes(int part, std::vector<int>& parts) override;
  bool detachPart(int part) override;
  void addBulletHole(int32_t, const Point3F&) override {}
  void resetDamage() override { TDShapeObject::resetDamage(); }
  void setPartEffect(int, int, bool) override {}
  void setAileron(float value) override;
  void setElevator(float value) override;
  void setRudder(float value) override;
  void setMechanismThreads(float gearA, float gearB, float unused) override;
  void setPropellerSpeed(float speed) override;
  void setPosition(const Point3F& metres) override { TDShapeObject::setPosition(metres); }
  void setTransform(const Point3F& rotation) override;
  void update(float dt) override;
  void queueForRender() override {}
  bool setMountVisible(int kind, int row, int column, bool visible) override;
  bool isMountVisible(int kind, int row, int column) const override;
  bool fireMount(int kind, int row, int column) override;
  void placeMounts(const Point3F& aim, int kind, int row, int column) override;
  bool getMountWorldPoint(int kind, int row, int column, Point3F& position, Point3F& direction,
                          bool objectSpace) override;

  float flashTime(int kind, int row, int column) const;
  int32_t propellerSequence() const;
  QZ::ShapeInstance::Thread* thread(int i) const { return threads_[i]; }

 private:
  struct Mount {
    Point3F local{0, 0, 0};
    Point3F position{0, 0, 0};
    Point3F direction{0, 1, 0};
    int32_t node = -1;
    float flash = 0.0f;
    bool visible = false;
  };
  enum ThreadSlot { kRudder, kElevatorA, kElevatorB, kAileronB, kAileronA, kGearA, kGearB, kProp };
  static constexpr int kThreadCount = 8;

  Mount* mount(int kind, int row, int column);
  const Mount* mount(int kind, int row, int column) const;
  void buildMounts();
  void setThread(int slot, float position);

  QZ::ShapeInstance::Thread* threads_[kThreadCount] = {};
  bool spinning_ = false;
  int32_t partNodes_[aircraft::kPartCount];
  Mount mounts_[kMountKinds][kMountRows][kMountColumns];
};
