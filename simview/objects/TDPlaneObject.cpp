#include "simview/objects/TDPlaneObject.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "shapes/instance/ShapeInstance.h"
#include "simview/objects/WorldDisplayObjects.h"
#include "world/maths/SimAngles.h"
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

std::unique_ptr<aircraft::PlaneDisplay> makePlane() {
  return std::unique_ptr<aircraft::PlaneDisplay>(new TDPlaneObject);
}

// The shapes every aircraft shares.
struct EffectShapes {
  bool loaded = false;
  TDShapeObject* engineFire = nullptr;
  TDShapeObject* muzzleFlash = nullptr;
  TDShapeObject* bomb = nullptr;
  TDShapeObject* rocket = nullptr;
  QZ::ShapeInstance::Thread* fireThread = nullptr;
  QZ::ShapeInstance::Thread* flashThread = nullptr;
  bool flashRunning = false;  // some aircraft's muzzle flash is lit this frame
};

EffectShapes effects;

QZ::ShapeInstance::Thread* firstSequenceThread(TDShapeObject* object) {
  QZ::ShapeInstance* instance = object ? object->getShapeInstance() : nullptr;
  if (!instance || instance->getShape().sequences.count() == 0) return nullptr;
  QZ::ShapeInstance::Thread* t = instance->createThread();
  if (t) t->selectSequence(0, 0.0f);
  return t;
}

void destroyThread(TDShapeObject* object, QZ::ShapeInstance::Thread*& t) {
  if (t && object && object->getShapeInstance()) object->getShapeInstance()->destroyThread(t);
  t = nullptr;
}

// Turns the forward axis from `from` at `to`.
TMat3F aimRotation(const Point3F& from, const Point3F& to, EulerF* anglesOut) {
  const EulerF angles = directionToAngles(from, to, 0.0f);
  if (anglesOut) *anglesOut = angles;
  TMat3F m;
  m.identity().setRotation(angles);
  return m;
}

}  // namespace

const char* TDPlaneObject::partName(int part) {
  return part >= 0 && part < aircraft::kPartCount ? kPartNames[part] : "";
}

void TDPlaneObject::registerWithAircraft() { aircraft::setPlaneDisplayFactory(makePlane); }

TDPlaneObject::TDPlaneObject() {
  for (int32_t& n : partNodes_) n = -1;
  effects_.reserve(5);
  TDPlaneObject::reset();
}

TDPlaneObject::~TDPlaneObject() { TDPlaneObject::unloadShape(); }

void TDPlaneObject::reset() {
  destroyThreads();
  TDShapeObject::reset();
  loadEffectShapes();
}

void TDPlaneObject::loadEffectShapes() {
  if (effects.loaded) return;
  effects.loaded = true;
  effects.engineFire = new TDShapeObject("engineFire-01.qzs");
  effects.muzzleFlash = new TDShapeObject("gunfire.qzs");
  effects.bomb = new TDShapeObject("bomb1.qzs");
  effects.rocket = new TDShapeObject("rocket.qzs");
  effects.fireThread = firstSequenceThread(effects.engineFire);
  effects.flashThread = firstSequenceThread(effects.muzzleFlash);
}

void TDPlaneObject::releaseEffectShapes() {
  if (!effects.loaded) return;
  destroyThread(effects.engineFire, effects.fireThread);
  destroyThread(effects.muzzleFlash, effects.flashThread);
  delete effects.engineFire;
  delete effects.muzzleFlash;
  delete effects.bomb;
  delete effects.rocket;
  effects = EffectShapes{};
}

bool TDPlaneObject::effectShapesLoaded() { return effects.loaded; }

void TDPlaneObject::advanceSharedEffects(float dt) {
  if (!effects.loaded) return;
  if (effects.fireThread) effects.fireThread->advanceTime(dt);
  if (effects.engineFire) effects.engineFire->update(dt);
  if (effects.flashRunning) {
    if (effects.flashThread) effects.flashThread->advanceTime(dt);
    if (effects.muzzleFlash) effects.muzzleFlash->update(dt);
  }
  effects.flashRunning = false;
}

int32_t TDPlaneObject::partNode(int part) const {
  return part >= 0 && part < aircraft::kPartCount ? partNodes_[part] : -1;
}

bool TDPlaneObject::loadShape(const char* name) {
  if (testFlag(kShapeLoaded)) return true;
  if (!TDShapeObject::loadShape(name)) return false;
  // Aircraft keep the distance test.
  flags_ &= ~uint32_t(kNoDistanceLimit);
  const QZ::Shape& shape = instance_->getShape();
  for (int i = 0; i < kThreadCount; ++i) {
    if (kSequences[i] >= int32_t(shape.sequences.count())) continue;  // the shape has none
    threads_[i] = instance_->createThread();
    if (threads_[i]) threads_[i]->selectSequence(kSequences[i], 0.0f);
  }
  if (threads_[kProp]) threads_[kProp]->setPosition(SimRandom::getRange(0.01f, 1.0f));
  spinning_ = false;
  buildPartTable();
  return true;
}

void TDPlaneObject::buildPartTable() {
  const QZ::Shape& shape = instance_->getShape();
  for (int part = 0; part < aircraft::kPartCount; ++part) {
    const char* p = kPartNames[part];
    const std::string node = isHidePrefix(p) ? std::string(p) : std::string("A_") + p;
    partNodes_[part] = shape.findNode(node.c_str());
  }
  buildMounts();
}

void TDPlaneObject::destroyThreads() {
  for (auto*& t : threads_) {
    if (t && instance_) instance_->destroyThread(t);
    t = nullptr;
  }
}

bool TDPlaneObject::unloadShape() {
  effects_.clear();
  destroyThreads();
  for (int32_t& n : partNodes_) n = -1;
  return TDShapeObject::unloadShape();
}

void TDPlaneObject::resetDamage() {
  TDShapeObject::resetDamage();
  effects_.clear();
}

bool TDPlaneObject::getPartCenter(int part, Point3F& out) const {
  return getNodeCenter(partNode(part), out, true);
}

bool TDPlaneObject::getPartExtent(int part, Point3F& out) const {
  return getNodeExtent(partNode(part), out);
}

bool TDPlaneObject::getPartUnderside(int part, Point3F& out) const {
  Box3F box;
  if (!getNodeBox(partNode(part), box, true)) return false;
  out = (box.minimum + box.maximum) * 0.5f;
  out.z = box.minimum.z;
  return true;
}

int32_t TDPlaneObject::objectNode(int32_t object) const {
  if (!instance_) return -1;
  const QZ::Shape& shape = instance_->getShape();
  if (object < 0 || object >= int32_t(shape.objects.count())) return -1;
  return shape.objects.at(object)->node;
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

bool TDPlaneObject::breakOffPart(int part, std::vector<world::BrokenPiece>& pieces) {
  pieces.clear();
  std::vector<BrokenInstance> broken;
  if (!breakOffNode(partNode(part), broken)) return false;
  for (BrokenInstance& b : broken) {
    std::unique_ptr<world::ShapeDisplay> display = makeShapePiece(std::move(b.instance));
    if (!display) continue;  // no block left: the piece is dropped
    const Point3F rotation(b.angles.x, b.angles.y, b.angles.z);
    display->setPosition(b.position);
    display->setRotation(rotation);
    pieces.push_back(world::BrokenPiece{std::move(display), b.position, rotation});
  }
  return true;
}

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

int32_t TDPlaneObject::propellerBand(float speed, int32_t first) {
  return speed < 10.0f ? first : speed < 20.0f ? first + 1 : speed < 70.0f ? first + 2 : first + 3;
}

void TDPlaneObject::setPropellerSpeed(float speed) {
  QZ::ShapeInstance::Thread* t = threads_[kProp];
  if (!t) return;
  spinning_ = speed > 1.0f;
  const int32_t sequence = propellerBand(speed, 5);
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
  for (const MountIndex& used : usedMounts_) {
    if (used.kind != 0 && used.kind != 4) continue;
    Mount& m = mounts_[used.kind][used.row][used.column];
    if (m.flash <= 0.0f) continue;
    effects.flashRunning = true;
    m.flash = std::max(0.0f, m.flash - dt);
  }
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
  usedMounts_.clear();
  for (int k = 0; k < kMountKinds; ++k)
    for (int r = 0; r < kMountRows; ++r) {
      std::snprintf(name, sizeof name, "dummy_R_C%s%02d", kMountNames[k], r);
      const int32_t rowNode = shape.findNode(name);
      Point3F rowCentre(0, 0, 0);
      if (rowNode >= 0) getNodeCenter(rowNode, rowCentre, true);
      for (int c = 0; c < kMountColumns; ++c) {
        Mount& m = mounts_[k][r][c];
        m = Mount{};
        m.orientation.identity();
        m.rowNode = rowNode;
        m.rowCentre = rowCentre;
        std::snprintf(name, sizeof name, "dummy_R_%s%02d%02d", kMountNames[k], r, c);
        m.node = shape.findNode(name);
        if (m.node < 0) continue;
        usedMounts_.push_back({uint8_t(k), uint8_t(r), uint8_t(c)});
        if (!getNodeCenter(m.node, m.local, true)) m.local = Point3F(0, 1.5f * getRadius(), 0);
        if (rowNode >= 0) m.local -= rowCentre;
        m.position = m.local;
      }
      placeMounts(Point3F(0, 1000, 0), k, r, -1, nullptr);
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

bool TDPlaneObject::mountAim(int kind, int row, int column, Point3F& position,
                             Point3F& direction) const {
  const Mount* m = mount(kind, row, column);
  if (!m || m->node < 0) return false;
  position = m->position;
  direction = m->direction;
  return true;
}

void TDPlaneObject::placeMounts(const Point3F& aim, int kind, int row, int column, EulerF* angles) {
  if (std::fabs(aim.x) < 1e-6f && std::fabs(aim.y) < 1e-6f && std::fabs(aim.z) < 1e-6f) return;
  const Mount* first = mount(kind, row, 0);
  if (!first) return;
  const bool hasRow = first->rowNode >= 0;
  const TMat3F rowRotation =
      hasRow ? aimRotation(first->rowCentre, aim, nullptr) : TMat3F().identity();
  const int from = column < 0 ? 0 : column, to = column < 0 ? kMountColumns : column + 1;
  for (int c = from; c < to; ++c) {
    Mount* m = mount(kind, row, c);
    if (!m || m->node < 0) continue;
    if (hasRow) {
      Point3F turned;
      mulPointByRotation(m->local, rowRotation, turned);
      m->position = turned + m->rowCentre;
    } else {
      m->position = m->local;
    }
    m->aim = aim;
    m->direction = aim - m->position;
    m->direction.normalize();
    m->orientation = aimRotation(m->position, aim, angles);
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

bool TDPlaneObject::getMountLocalPoint(int kind, int row, int column, Point3F& out,
                                       bool objectSpace) {
  const Mount* m = mount(kind, row, column);
  if (!m || m->rowNode < 0) return false;
  out = m->rowCentre;
  if (!objectSpace) mulPointByRotation(m->rowCentre, transform_, out);
  return true;
}

void TDPlaneObject::setPartEffect(int part, int side, bool add) {
  const int32_t node = partNode(part);
  if (node < 0 || side < 0 || side > 3) return;
  auto found = std::find_if(effects_.begin(), effects_.end(),
                            [&](const PartEffect& e) { return e.part == part && e.side == side; });
  if (!add) {
    if (found != effects_.end()) effects_.erase(found);
    return;
  }
  if (found != effects_.end()) return;
  Box3F box;
  if (!getNodeBox(node, box, true)) return;
  PartEffect e;
  e.part = part;
  e.side = side;
  e.position = Point3F((box.minimum.x + box.maximum.x) * 0.5f, box.minimum.y,
                       (box.minimum.z + box.maximum.z) * 0.5f);
  static constexpr float kRolls[4] = {-1.5707963f, 1.5707963f, 0.0f, 3.1415927f};
  switch (side) {
    case 0: e.position.x = box.minimum.x + 0.1f; break;
    case 1: e.position.x = box.maximum.x - 0.1f; break;
    case 2: e.position.z = box.maximum.z - 0.1f; break;
    default: e.position.z = box.minimum.z + 0.1f; break;
  }
  e.rotation.identity().setRotation(EulerF(0, kRolls[side], 0));
  effects_.push_back(e);
}

void TDPlaneObject::renderAttached(TDShapeObject* shape, const TMat3F& rotation,
                                   const Point3F& at) {
  if (!shape) return;
  TMat3F own = transform_, combined;
  combined.identity();
  own.translation = Point3F(0, 0, 0);
  mulRotation(rotation, own, combined);
  combined.flags = TMat3F::HasRotation;
  EulerF angles;
  combined.getAngles(angles);
  Point3F turned;
  mulPointByRotation(at, own, turned);
  shape->setPosition(turned + position_);
  shape->setTransform(angles);
  shape->render();
}

void TDPlaneObject::render() {
  TDShapeObject::render();
  for (const PartEffect& e : effects_) renderAttached(effects.engineFire, e.rotation, e.position);
  for (const MountIndex& used : usedMounts_) {
    const int k = used.kind;
    const Mount& m = mounts_[k][used.row][used.column];
    if (!m.visible) continue;
    TDShapeObject* shape = nullptr;
    if (k == 0 || k == 4)
      shape = m.flash > 0.0f ? effects.muzzleFlash : nullptr;
    else if (k == 1)
      shape = effects.bomb;
    else if (k == 2)
      shape = effects.rocket;
    if (shape) renderAttached(shape, m.orientation, m.position);
  }
}
