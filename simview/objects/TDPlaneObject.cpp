#include "simview/objects/TDPlaneObject.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "shapes/collision/CollisionList.h"
#include "shapes/instance/ShapeInstance.h"
#include "world/maths/SimRandom.h"

namespace {

// The part table: its positions are the damage zones, so it stands exactly as listed.
constexpr const char* kPartNames[aircraft::kPartCount] = {"MDFrontFuse",
                                                          "Cockpit01",
                                                          "Pilot01",
                                                          "Cockpit02",
                                                          "Pilot02",
                                                          "MDGear",
                                                          "MDEng",
                                                          "hide propc",
                                                          "LTInnerWing",
                                                          "LTDiveBrake",
                                                          "LTFlaps",
                                                          "Hide_LTGear",
                                                          "LTOuterWing",
                                                          "LTAileron",
                                                          "RTInnerWing",
                                                          "RTDiveBrake",
                                                          "RTFlaps",
                                                          "Hide_RTGear",
                                                          "RTOuterWing",
                                                          "RTAileron",
                                                          "MDMDFuse",
                                                          "MDFuseTail",
                                                          "RearWheel",
                                                          "MDVertStab",
                                                          "MDRud",
                                                          "LTHorzStab",
                                                          "LTElevator",
                                                          "RTHorzStab",
                                                          "RTElevator",
                                                          "RTTipWing",
                                                          "LTTipWing",
                                                          "NoseConeTurret1",
                                                          "Turret2",
                                                          "Turret3",
                                                          "Turret4",
                                                          "Turret5",
                                                          "Turret6",
                                                          "Turret7",
                                                          "Turret8",
                                                          "Turret9",
                                                          "Turret10",
                                                          "Turret11",
                                                          "Turret12",
                                                          "Turret13",
                                                          "Turret14",
                                                          "Turret15RTEng1",
                                                          "RTProp1",
                                                          "RTEng2",
                                                          "RTProp2",
                                                          "RTEng3",
                                                          "RTProp3",
                                                          "LTEng1",
                                                          "LTProp1",
                                                          "LTEng2",
                                                          "LTProp2",
                                                          "LTEng3",
                                                          "LTProp3",
                                                          "RTFrontFuse",
                                                          "RTVertStab",
                                                          "RTRud",
                                                          "RTMDFuse",
                                                          "RTFuseTail",
                                                          "LTFrontFuse",
                                                          "LTMDFuse",
                                                          "LTFuseTail",
                                                          "LTVertStab",
                                                          "LTRud",
                                                          "RTFloat",
                                                          "MDFloat",
                                                          "LTFloat",
                                                          "NoseWheel",
                                                          "",
                                                          ""};
constexpr const char* kMountNames[TDPlaneObject::kMountKinds] = {"Gun", "Bomb", "Rocket",
                                                                 "Droptank", "Ballturret"};
constexpr float kFlashSeconds = 0.15f;
// The sequences each thread plays, in the order of the thread slots.
constexpr int32_t kSequences[] = {0, 3, 4, 1, 2, 10, 9, 5};

bool isHidePrefix(const char* name) {
  return std::strlen(name) >= 4 && std::tolower((unsigned char)name[0]) == 'h' &&
         std::tolower((unsigned char)name[1]) == 'i' &&
         std::tolower((unsigned char)name[2]) == 'd' && std::tolower((unsigned char)name[3]) == 'e';
}

std::unique_ptr<aircraft::PlaneDisplay> makePlane() { return std::make_unique<TDPlaneObject>(); }

}  // namespace

const char* TDPlaneObject::partName(int part) {
  return part >= 0 && part < aircraft::kPartCount ? kPartNames[part] : "";
}

void TDPlaneObject::registerWithAircraft() { aircraft::setPlaneDisplayFactory(makePlane); }

TDPlaneObject::TDPlaneObject() {
  for (int32_t& n : partNodes_) n = -1;
}

TDPlaneObject::~TDPlaneObject() { unloadShape(); }

int32_t TDPlaneObject::partNode(int part) const {
  return part >= 0 && part < aircraft::kPartCount ? partNodes_[part] : -1;
}

bool TDPlaneObject::loadShape(const char* name) {
  if (testFlag(kShapeLoaded)) return true;
  if (!TDShapeObject::loadShape(name)) return false;
  const QZ::Shape& shape = instance_->getShape();
  for (int i = 0; i < kThreadCount; ++i) {
    if (kSequences[i] >= int32_t(shape.sequences.count())) continue;
    threads_[i] = instance_->createThread();
    if (threads_[i]) threads_[i]->selectSequence(kSequences[i], 0.0f);
  }
  if (threads_[kProp]) threads_[kProp]->setPosition(SimRandom::getRange(0.01f, 1.0f));
  spinning_ = false;
  for (int part = 0; part < aircraft::kPartCount; ++part) {
    const char* p = kPartNames[part];
    const std::string node = isHidePrefix(p) ? std::string(p) : std::string("A_") + p;
    partNodes_[part] = shape.findNode(node.c_str());
  }
  buildMounts();
  return true;
}

bool TDPlaneObject::unloadShape() {
  if (instance_)
    for (auto*& t : threads_)
      if (t) instance_->destroyThread(t), t = nullptr;
  for (int32_t& n : partNodes_) n = -1;
  return TDShapeObject::unloadShape();
}

bool TDPlaneObject::getPartCenter(int part, Point3F& out) const {
  return getNodeCenter(partNode(part), out, true);
}

bool TDPlaneObject::getPartExtent(int part, Point3F& out) const {
  return getNodeExtent(partNode(part), out);
}

bool TDPlaneObject::lineTest(const Point3F& start, const Point3F& end, aircraft::LineHit& hit) {
  QZ::CollisionList list;
  if (!collideLine(start, end, list) || list.count() == 0) return false;
  int best = 0;
  for (int i = 1; i < list.count(); ++i)
    if (list[i].fraction < list[best].fraction) best = i;
  const QZ::CollisionList::Entry& first = list[best];
  const QZ::Shape& shape = instance_->getShape();
  if (first.object < 0 || first.object >= int32_t(shape.objects.count())) return false;
  hit.node = shape.objects.at(first.object)->node;
  hit.point = first.point;
  hit.normal = first.normal;
  return true;
}

int TDPlaneObject::findPartByNode(int32_t node) const {
  if (node < 0) return -1;
  for (int part = 0; part < aircraft::kPartCount; ++part)
    if (partNodes_[part] == node) return part;
  return -1;
}

const char* TDPlaneObject::nodeName(int32_t node) const {
  if (!instance_ || node < 0 || node >= int32_t(instance_->getShape().nodes.count())) return "";
  const QZ::Shape& shape = instance_->getShape();
  return shape.getName(shape.nodes.at(node)->name);
}

bool TDPlaneObject::collectPartNodes(int part, std::vector<int>& parts) {
  std::vector<int32_t> nodes;
  parts.clear();
  if (!collectNodeTree(partNode(part), nodes)) return false;
  for (int32_t node : nodes) parts.push_back(findPartByNode(node));
  return true;
}

bool TDPlaneObject::detachPart(int part) { return detachNode(partNode(part)); }

void TDPlaneObject::setThread(int slot, float position) {
  if (threads_[slot]) threads_[slot]->setPosition(position);
}

void TDPlaneObject::setAileron(float value) {
  const float t = (value + 100.0f) * 0.005f;
  setThread(kAileronA, t);
  setThread(kAileronB, 1.0f - t);
}

void TDPlaneObject::setElevator(float value) {
  const float t = (value + 100.0f) * 0.005f;
  setThread(kElevatorA, t);
  setThread(kElevatorB, t);
}

void TDPlaneObject::setRudder(float value) { setThread(kRudder, (value + 100.0f) * 0.005f); }

void TDPlaneObject::setMechanismThreads(float gearA, float gearB, float) {
  setThread(kGearA, gearA);
  setThread(kGearB, gearB);
}

void TDPlaneObject::setPropellerSpeed(float speed) {
  QZ::ShapeInstance::Thread* t = threads_[kProp];
  if (!t) return;
  spinning_ = speed > 1.0f;
  const int32_t sequence = speed < 10.0f ? 5 : speed < 20.0f ? 6 : speed < 70.0f ? 7 : 8;
  // Switched only on a change, so that the spinning goes on rather than restarting.
  if (sequence < int32_t(instance_->getShape().sequences.count()) && t->sequenceIndex() != sequence)
    t->selectSequence(sequence, 0.0f);
}

int32_t TDPlaneObject::propellerSequence() const {
  return threads_[kProp] ? threads_[kProp]->sequenceIndex() : -1;
}

void TDPlaneObject::setTransform(const Point3F& rotation) {
  TDShapeObject::setTransform(EulerF(rotation.x, rotation.y, rotation.z));
}

void TDPlaneObject::update(float dt) {
  if (spinning_ && threads_[kProp]) threads_[kProp]->advanceTime(dt);
  TDShapeObject::update(dt);
  for (auto& kind : mounts_)
    for (auto& row : kind)
      for (Mount& m : row)
        if (m.flash > 0.0f) m.flash = std::max(0.0f, m.flash - dt);
}

TDPlaneObject::Mount* TDPlaneObject::mount(int kind, int row, int column) {
  if (kind < 0 || kind >= kMountKinds || row < 0 || row >= kMountRows || column < 0 ||
      column >= kMountColumns)
    return nullptr;
  return &mounts_[kind][row][column];
}

const TDPlaneObject::Mount* TDPlaneObject::mount(int kind, int row, int column) const {
  return const_cast<TDPlaneObject*>(this)->mount(kind, row, column);
}

void TDPlaneObject::buildMounts() {
  const QZ::Shape& shape = instance_->getShape();
  char name[48];
  for (int k = 0; k < kMountKinds; ++k)
    for (int r = 0; r < kMountRows; ++r)
      for (int c = 0; c < kMountColumns; ++c) {
        Mount& m = mounts_[k][r][c];
        m = Mount{};
        std::snprintf(name, sizeof name, "dummy_R_%s%02d%02d", kMountNames[k], r, c);
        m.node = shape.findNode(name);
        if (m.node < 0) continue;
        if (!getNodeCenter(m.node, m.local, true)) m.local = Point3F(0, 1.5f * getRadius(), 0);
        m.position = m.local;
      }
}

bool TDPlaneObject::setMountVisible(int kind, int row, int column, bool visible) {
  Mount* m = mount(kind, row, column);
  if (!m || m->node < 0) return false;
  m->visible = visible;
  return visible;
}

bool TDPlaneObject::isMountVisible(int kind, int row, int column) const {
  const Mount* m = mount(kind, row, column);
  return m && m->node >= 0 && m->visible;
}

bool TDPlaneObject::fireMount(int kind, int row, int column) {
  Mount* m = mount(kind, row, column);
  if (!m || m->node < 0 || !m->visible) return false;
  if (kind == 0 || kind == 4)
    m->flash = kFlashSeconds;
  else
    m->visible = false;  // the store is gone
  return true;
}

float TDPlaneObject::flashTime(int kind, int row, int column) const {
  const Mount* m = mount(kind, row, column);
  return m ? m->flash : 0.0f;
}

void TDPlaneObject::placeMounts(const Point3F& aim, int kind, int row, int column) {
  if (std::fabs(aim.x) < 1e-6f && std::fabs(aim.y) < 1e-6f && std::fabs(aim.z) < 1e-6f) return;
  for (int c = column < 0 ? 0 : column; c < (column < 0 ? kMountColumns : column + 1); ++c) {
    Mount* m = mount(kind, row, c);
    if (!m || m->node < 0) continue;
    m->position = m->local;
    m->direction = aim - m->position;
    m->direction.normalize();
  }
}

bool TDPlaneObject::getMountWorldPoint(int kind, int row, int column, Point3F& position,
                                       Point3F& direction, bool objectSpace) {
  Mount* m = mount(kind, row, column);
  if (!m || m->node < 0) return false;
  m->flash = 0.0f;
  position = m->position;
  direction = m->direction;
  if (!objectSpace) {
    mulPointByRotation(m->position, transform_, position);
    mulPointByRotation(m->direction, transform_, direction);
  }
  return true;
}
