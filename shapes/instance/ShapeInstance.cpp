// Building a shape instance's tree from its shape, the detail choice and the plug-in objects.

#include "shapes/instance/ShapeInstance.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Core/code/ResourceManager.h"
#include "shapes/camera/Camera.h"
#include "shapes/materials/MaterialList.h"
#include "shapes/render/RenderContext.h"

#include "gfx/GFXSurface.h"

namespace QZ {

namespace {

TMat3F identityMatrix() {
  TMat3F m;
  m.identity();
  return m;
}

}  // namespace

ShapeInstance::ShapeInstance(ResourceObject* shape, ResourceManager& manager)
    : ShapeInstance(shape, nullptr, manager) {}

ShapeInstance::ShapeInstance(ResourceObject* shape, ResourceObject* materialList,
                             ResourceManager& manager)
    : ShapeInstance(PartTag{}, shape, manager) {
  materialResource_ = materialList;
  if (materialList != nullptr && materialList->object != nullptr) {
    manager.relock(materialList);
    materialList_ = static_cast<MaterialList*>(materialList->object);
  } else {
    materialResource_ = nullptr;
  }
  if (materialList_ != nullptr) materialList_->load(&manager);
  initialise();
}

ShapeInstance::ShapeInstance(PartTag, ResourceObject* shape, ResourceManager& manager)
    : manager_(&manager), shapeResource_(shape) {
  manager.relock(shape);
  shape_ = static_cast<const Shape*>(shape->object);
  materialList_ = shape_->materialList;
  ground_ = identityMatrix();
  savedGround_ = ground_;
}

ShapeInstance::~ShapeInstance() {
  for (Thread* t : threads_) delete t;
  nodes_.clear();  // the object instances go with their nodes
  if (materialResource_ != nullptr) manager_->unlock(materialResource_);
  manager_->unlock(shapeResource_);
}

void ShapeInstance::initialise() {
  const Shape& shape = *shape_;
  const size_t count = size_t(shape.nodes.count());
  transforms_.assign(count, identityMatrix());
  for (TMat3F& m : transforms_) m.flags &= ~uint32_t(TMat3F::HasTranslation);
  nodes_.clear();
  nodes_.resize(count);
  if (count > 0) {
    ground_ = shape.transforms.at(shape.nodes.at(0)->defaultTransform)->getMatrix();
    savedGround_ = ground_;
  }
  for (size_t i = 0; i < count; ++i) {
    auto node = std::make_unique<NodeInstance>();
    node->world = &transforms_[i];
    node->node = shape.nodes.at(std::ptrdiff_t(i));
    const int32_t parent = node->node->parent;
    if (i > 0) {
      NodeInstance* under = nodes_[0].get();
      if (parent >= 0 && size_t(parent) < i) {
        // The file's order puts parents first; a later or own index would make a cycle.
        node->parentWorld = &transforms_[size_t(parent)];
        NodeInstance* p = nodes_[size_t(parent)].get();
        node->nextSibling = p->firstChild;
        p->firstChild = node.get();
      } else {
        node->nextSibling = under->nextSibling;
        under->nextSibling = node.get();
      }
    }
    nodes_[i] = std::move(node);
  }
  alwaysNode_ = shape.alwaysDrawnNode >= 0 && size_t(shape.alwaysDrawnNode) < count
                    ? nodes_[size_t(shape.alwaysDrawnNode)].get()
                    : nullptr;
  for (std::ptrdiff_t i = 0; i < shape.objects.count(); ++i) {
    const Shape::Object* object = shape.objects.at(i);
    if (object->node < 0 || size_t(object->node) >= count) continue;
    nodes_[size_t(object->node)]->objects.push_back(
        std::make_unique<ShapeObjectInstance>(object, shape_));
  }
  rebuildSequenceLists();
  // Slots past the animated ones map to themselves, so that every face material has an entry.
  const int32_t materials = materialList_ != nullptr ? materialList_->getMaterialCount() : 0;
  remap_.resize(size_t(std::max({shape.materialSlotCount, materials, 0})));
  if (shape.materialSlotCount <= 0) remap_.clear();
  for (size_t i = 0; i < remap_.size(); ++i) remap_[i] = int32_t(i);
  updateGroundTransform();
  animate();
}

void ShapeInstance::rebuildSequenceLists() {
  const Shape& shape = *shape_;
  sequenceLists_.assign(size_t(shape.sequences.count()), {});
  auto add = [this](int32_t sequence, uint32_t id) {
    if (sequence < 0 || size_t(sequence) >= sequenceLists_.size()) return;
    std::vector<uint32_t>& list = sequenceLists_[size_t(sequence)];
    auto at = std::lower_bound(list.begin(), list.end(), id);
    if (at == list.end() || *at != id) list.insert(at, id);
  };
  auto addTracks = [&](int32_t first, int32_t count, uint32_t id) {
    for (int32_t t = first; t < first + count; ++t) {
      if (t < 0 || t >= shape.subSequences.count()) break;
      add(shape.subSequences.at(t)->sequence, id);
    }
  };
  for (std::ptrdiff_t i = 0; i < shape.nodes.count(); ++i) {
    const Shape::Node& n = *shape.nodes.at(i);
    addTracks(n.firstTrack, n.trackCount, uint32_t(i));
  }
  for (std::ptrdiff_t i = 0; i < shape.objects.count(); ++i) {
    const Shape::Object& o = *shape.objects.at(i);
    addTracks(o.firstTrack, o.trackCount, kObjectId + uint32_t(i));
  }
}

const std::vector<uint32_t>& ShapeInstance::sequenceList(int32_t sequence) const {
  static const std::vector<uint32_t> none;
  if (sequence < 0 || size_t(sequence) >= sequenceLists_.size()) return none;
  return sequenceLists_[size_t(sequence)];
}

void ShapeInstance::setDetail(int32_t detail) {
  currentDetail_ = detail;
  draw_.fillsScreen = sizeThresholdOn_ && detail == 0;
}

int32_t ShapeInstance::selectDetail(RenderContext& context, int32_t minDetail, int32_t maxDetail) {
  Camera& camera = *context.camera();
  camera.pushTransform(ground_);
  const float size =
      camera.projectRadiusAt(shape_->centre, shape_->radius) * detailScale_ * camera.pixelScale();
  camera.popTransform();
  int32_t detail = shape_->selectDetail(size);
  if (detail != kNoDetail) {
    if (minDetail != -1) detail = std::max(detail, minDetail);
    detail = std::min(detail, maxDetail == -1 ? 1000 : maxDetail);
    detail = std::min(detail, std::max(int32_t(shape_->details.count()) - 1, 0));
  }
  draw_.fillsScreen = false;
  if (sizeThresholdOn_ && context.surface() != nullptr)
    draw_.fillsScreen = size > (1 - sizeThreshold_) * float(context.surface()->getWidth());
  currentDetail_ = detail;
  return detail;
}

ShapeInstance::NodeInstance* ShapeInstance::getDetailRoot(int32_t detail) const {
  if (detail < 0) return nullptr;
  // A part holds the pieces of every detail under its one root; each object
  // tells which details it belongs to.
  if (partTree_) return !nodes_.empty() ? nodes_[0].get() : nullptr;
  if (detailTableMode_) {
    if (shape_->details.count() > 0) {
      if (detail >= shape_->details.count()) return nullptr;
      const int32_t root = shape_->details.at(detail)->rootNode;
      return root >= 0 && size_t(root) < nodes_.size() ? nodes_[size_t(root)].get() : nullptr;
    }
    // Without a detail table the tree under node 1 is the one detail; a shape of one node
    // has none.
    return nodes_.size() > 1 ? nodes_[1].get() : nullptr;
  }
  if (nodes_.size() < 2) return nullptr;
  NodeInstance* node = nodes_[1].get();
  for (int32_t i = 0; i < detail && node->nextSibling != nullptr; ++i) node = node->nextSibling;
  return node;
}

void ShapeInstance::setConstantAlpha(bool on, float alpha) {
  draw_.constantAlphaOn = on;
  draw_.constantAlpha = alpha;
}

bool ShapeInstance::setSizeThreshold(float threshold) {
  sizeThreshold_ = threshold > 0 ? threshold : 0;
  sizeThresholdOn_ = sizeThreshold_ * sizeThreshold_ >= 1e-12f;
  return sizeThresholdOn_;
}

int32_t ShapeInstance::findDetailNode(const char* prefix) const {
  if (currentDetail_ < 0 || currentDetail_ >= shape_->details.count()) return -1;
  const std::string name =
      std::string(prefix) + std::to_string(int64_t(shape_->details.at(currentDetail_)->size));
  return shape_->findNode(name.c_str());
}

namespace {

ShapeInstance::NodeInstance* findNamed(const Shape& shape, ShapeInstance& instance,
                                       const char* name) {
  const int32_t node = shape.findNode(name);
  return node >= 0 && node < instance.nodeInstanceCount() ? instance.nodeInstance(node) : nullptr;
}

}  // namespace

bool ShapeInstance::addPluginObject(const char* nodeName, RenderItem* item,
                                    const TMat3F& transform) {
  NodeInstance* node = findNamed(*shape_, *this, nodeName);
  if (node == nullptr) return false;
  node->objects.push_back(std::make_unique<PluginObjectInstance>(item, transform));
  threadsChanged_ = true;
  return true;
}

bool ShapeInstance::removePluginObject(const char* nodeName, RenderItem* item) {
  NodeInstance* node = findNamed(*shape_, *this, nodeName);
  if (node == nullptr) return false;
  auto& objects = node->objects;
  for (size_t i = 0; i < objects.size(); ++i) {
    auto* plugin = dynamic_cast<PluginObjectInstance*>(objects[i].get());
    if (plugin == nullptr || plugin->item() != item) continue;
    objects[i] = std::move(objects.back());
    objects.pop_back();
    threadsChanged_ = true;
    return true;
  }
  return false;
}

void ShapeInstance::activateObjects() {
  for (auto& node : nodes_) {
    for (auto& object : node->objects) {
      if (auto* s = dynamic_cast<ShapeObjectInstance*>(object.get())) s->active = true;
    }
  }
  threadsChanged_ = true;
}

void ShapeInstance::setNodeOverride(const char* namePrefix, uint32_t which, TMat3F* m) {
  if (which > 1) return;
  const size_t length = std::strlen(namePrefix);
  for (auto& node : nodes_) {
    const char* name = shape_->getName(node->node->name);
    if (std::strncmp(name, namePrefix, length) == 0) node->overrides[which] = m;
  }
}

}  // namespace QZ
