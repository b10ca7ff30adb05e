#pragma once
// QZ::PartInstance: a detachable piece of a shape instance, drawn and hit like one: copies of some
// of the source's nodes with the visible objects moved out of the source (hidden there until
// activateTree), re-centred on their bounding box so that the piece can tumble about its own
// centre. It shares the source's shape and materials and is never animated.

#include <cstdint>
#include <memory>
#include <vector>

#include "shapes/instance/ShapeInstance.h"
#include "shapes/materials/MaterialList.h"

namespace QZ {

class PartInstance : public ShapeInstance {
 public:
  using Parts = std::vector<std::unique_ptr<PartInstance>>;
  class BoundsObject;

  // A part holding one object of the source, on a copy of its node.
  PartInstance(ShapeInstance& source, NodeInstance& node, ShapeObjectInstance& object,
               ResourceManager& manager);
  // An empty part placed as the source, for the split operations to fill.
  PartInstance(ShapeInstance& source, ResourceManager& manager);
  ~PartInstance() override;

  // The splits fill `parts` (emptied first) with the parts made, each re-centred; parts that
  // received nothing are dropped.
  //
  // objectsApart false: the node and its subtree as one piece. True: each visible object of the
  // node a piece of its own, its children (with their subtrees) one piece more.
  static void detachNode(ShapeInstance& source, NodeInstance* node, Parts& parts, bool objectsApart,
                         ResourceManager& manager);
  static void breakAt(ShapeInstance& source, NodeInstance* node, Parts& parts, bool objectsApart,
                      ResourceManager& manager) {
    detachNode(source, node, parts, objectsApart, manager);
  }
  // The subtree as one piece, except that with splitAtStop the stop node's objects become pieces
  // of their own and each of its children starts a piece.
  static void splitAt(ShapeInstance& source, NodeInstance* node, NodeInstance* stop, Parts& parts,
                      bool splitAtStop, ResourceManager& manager);
  // The subtree, where at each node with children a draw below keepTogether sends each child
  // into a piece of its own. The draws come from the parts' own generator, so splits repeat.
  static void breakRandomly(ShapeInstance& source, NodeInstance* node, float keepTogether,
                            Parts& parts, ResourceManager& manager);
  // Every visible object of the node and its descendants a piece of its own.
  static void explode(ShapeInstance& source, NodeInstance* node, Parts& parts,
                      ResourceManager& manager);
  // A copy of the node and its subtree appended to this part, its objects moved in.
  void addNodeCopy(ShapeInstance& source, NodeInstance* node, ResourceManager& manager);

  // Every shape object of the node and its descendants (and of its siblings' trees): hidden and
  // inactive, or active again so that the next animate pass decides its visibility.
  static void hideTree(NodeInstance* node, bool withSiblings);
  static void activateTree(NodeInstance* node, bool withSiblings);
  static void showNodeTree(NodeInstance* node, bool withSiblings) {
    activateTree(node, withSiblings);
  }
  // The bounds rebuilt from the objects, and the part re-centred on them.
  void recomputeBounds();

  int32_t partCount() const { return partCount_; }
  // The box around the part's objects in its own frame; false while it holds none.
  bool getBounds(Point3F* minimum, Point3F* maximum) const;

  // The draws of breakRandomly start again from the generator's seed.
  static void reseedRandom();

 private:
  void initialisePart(ShapeInstance& source, ResourceManager& manager);
  NodeInstance* newNode(const Shape::Node* record, const TMat3F& transform);
  void linkTopLevel(NodeInstance* node);
  void enlargeBounds(const NodeInstance& node);
  void recentre();
  ShapeObjectInstance* copyObject(const ShapeObjectInstance& from, NodeInstance& into);

  friend struct PartSplitter;

  Shape::Node rootRecord_{};
  std::vector<std::unique_ptr<TMat3F>> ownTransforms_;
  std::unique_ptr<MaterialList> privateMaterials_;
  int32_t partCount_ = 0;
  BoundsObject* bounds_ = nullptr;
};

}  // namespace QZ
