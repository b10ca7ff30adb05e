// Splitting a shape instance into part instances: the node copies and which part each node's
// objects and children go to.

#include "Core/code/UTRandom.h"
#include "shapes/instance/ObjectInstance.h"
#include "shapes/instance/PartInstance.h"

namespace QZ {

namespace {

// The parts' own generator: the same splits on every run.
UTRandom& partRandom() {
  static UTRandom random(UTRandom::kDefaultSeed);
  return random;
}

void appendChild(ShapeInstance::NodeInstance& parent, ShapeInstance::NodeInstance* child) {
  ShapeInstance::NodeInstance** at = &parent.firstChild;
  while (*at != nullptr) at = &(*at)->nextSibling;
  *at = child;
}

}  // namespace

void PartInstance::reseedRandom() { partRandom().setSeed(UTRandom::kDefaultSeed); }

struct PartSplitter {
  enum class Children { SamePart, RandomParts };

  ShapeInstance& source;
  PartInstance::Parts& parts;
  ResourceManager& manager;
  Children children = Children::SamePart;
  float keepTogether = 0;
  ShapeInstance::NodeInstance* stop = nullptr;  // its objects and children start parts

  PartInstance& newPart() {
    parts.push_back(std::make_unique<PartInstance>(source, manager));
    return *parts.back();
  }

  // Each visible object of the node a part of its own; the same object of each of the node's
  // linked copies (the piece in the other details) goes into that part as its next detail.
  void objectsApart(ShapeInstance::NodeInstance& node) {
    for (size_t i = 0; i < node.objects.size(); ++i) {
      auto* o = visibleShapeObject(node, i);
      if (o == nullptr) continue;
      parts.push_back(std::make_unique<PartInstance>(source, node, *o, manager));
      o->visible = o->active = false;
      PartInstance& part = *parts.back();
      ShapeInstance::NodeInstance* previous = part.nodes_[1].get();
      // The part's node 1 is the node moved to the object's centre.
      const TMat3F toNode = inverseOf(*node.world);
      const Point3F centred = part.ownTransforms_[1]->translation;
      for (ShapeInstance::NodeInstance* l = node.linkedCopy; l != nullptr; l = l->linkedCopy) {
        auto* lo = visibleShapeObject(*l, i);
        if (lo == nullptr) continue;
        TMat3F placed;
        mulMatrix(*l->world, toNode, placed);
        placed.translation += centred;
        placed.flags |= TMat3F::HasTranslation;
        ShapeInstance::NodeInstance* n = part.newNode(l->node, placed);
        n->visible = l->visible;
        part.copyObject(*lo, *n);
        lo->visible = lo->active = false;
        ++part.partCount_;
        previous->nextSibling = previous->linkedCopy = n;
        previous = n;
      }
      if (part.nodes_.size() > 2) part.enlargeBounds(*part.nodes_[1]);
    }
  }

  static ShapeInstance::ShapeObjectInstance* visibleShapeObject(ShapeInstance::NodeInstance& node,
                                                                size_t index) {
    if (index >= node.objects.size()) return nullptr;
    auto* o = dynamic_cast<ShapeInstance::ShapeObjectInstance*>(node.objects[index].get());
    return o != nullptr && o->visible ? o : nullptr;
  }

  // The node's visible objects moved into its copy; how many.
  int32_t moveObjects(PartInstance& part, ShapeInstance::NodeInstance& from,
                      ShapeInstance::NodeInstance& into) {
    int32_t moved = 0;
    for (size_t i = 0; i < from.objects.size(); ++i) {
      auto* o = visibleShapeObject(from, i);
      if (o == nullptr) continue;
      part.copyObject(*o, into);
      o->visible = o->active = false;
      ++moved;
    }
    part.partCount_ += moved;
    return moved;
  }

  // A copy of the node in the part with the node's visible objects moved in, and its children
  // copied where the split sends them; null when it ends up holding nothing.
  ShapeInstance::NodeInstance* copy(PartInstance& part, ShapeInstance::NodeInstance& node) {
    const bool stopHere = &node == stop;
    if (stopHere) objectsApart(node);
    ShapeInstance::NodeInstance* c = part.newNode(node.node, *node.world);
    c->visible = node.visible;
    int32_t held = moveObjects(part, node, *c);
    // The node's linked copies come along, linked the same way, each with its objects.
    size_t chained = 0;
    ShapeInstance::NodeInstance* last = c;
    for (ShapeInstance::NodeInstance* l = node.linkedCopy; l != nullptr; l = l->linkedCopy) {
      ShapeInstance::NodeInstance* lc = part.newNode(l->node, *l->world);
      lc->visible = l->visible;
      held += moveObjects(part, *l, *lc);
      last = last->linkedCopy = lc;
      ++chained;
    }
    bool apart = stopHere;
    if (children == Children::RandomParts) {
      const float r = float(double(partRandom().next()) / 4294967296.0);
      apart = node.firstChild != nullptr && !(keepTogether <= r);
    }
    bool keptChild = false;
    for (ShapeInstance::NodeInstance* child = node.firstChild; child != nullptr;
         child = child->nextSibling) {
      if (apart) {
        wholeInNewPart(*child);
      } else if (ShapeInstance::NodeInstance* kept = copy(part, *child)) {
        appendChild(*c, kept);
        keptChild = true;
      }
    }
    if (held == 0 && !keptChild) {
      // Nothing was linked under it, so it and its chain are the part's newest nodes.
      for (size_t i = 0; i <= chained; ++i) {
        part.nodes_.pop_back();
        part.ownTransforms_.pop_back();
      }
      return nullptr;
    }
    part.enlargeBounds(*c);
    return c;
  }

  void wholeInNewPart(ShapeInstance::NodeInstance& node) {
    const size_t index = parts.size();
    PartInstance& part = newPart();
    if (ShapeInstance::NodeInstance* c = copy(part, node)) part.linkTopLevel(c);
    // Nothing could be copied into it (parts made below it stay).
    if (part.partCount_ == 0) parts.erase(parts.begin() + std::ptrdiff_t(index));
  }

  void copyInto(PartInstance& part, ShapeInstance::NodeInstance& node) {
    if (ShapeInstance::NodeInstance* c = copy(part, node)) part.linkTopLevel(c);
  }

  // Empty parts dropped, the others centred on their objects.
  void finish() {
    for (size_t i = 0; i < parts.size();) {
      if (parts[i]->partCount_ == 0) {
        parts[i] = std::move(parts.back());
        parts.pop_back();
      } else {
        parts[i++]->recentre();
      }
    }
  }
};

void PartInstance::detachNode(ShapeInstance& source, NodeInstance* node, Parts& parts,
                              bool objectsApart, ResourceManager& manager) {
  parts.clear();
  if (node == nullptr) return;
  PartSplitter split{source, parts, manager};
  PartInstance& first = split.newPart();
  if (!objectsApart) {
    split.copyInto(first, *node);
  } else {
    split.objectsApart(*node);
    for (NodeInstance* child = node->firstChild; child != nullptr; child = child->nextSibling)
      split.copyInto(first, *child);
  }
  split.finish();
}

void PartInstance::splitAt(ShapeInstance& source, NodeInstance* node, NodeInstance* stop,
                           Parts& parts, bool splitAtStop, ResourceManager& manager) {
  parts.clear();
  if (node == nullptr) return;
  PartSplitter split{source, parts, manager};
  if (splitAtStop) split.stop = stop;
  split.copyInto(split.newPart(), *node);
  split.finish();
}

void PartInstance::breakRandomly(ShapeInstance& source, NodeInstance* node, float keepTogether,
                                 Parts& parts, ResourceManager& manager) {
  parts.clear();
  if (node == nullptr) return;
  PartSplitter split{source, parts, manager, PartSplitter::Children::RandomParts, keepTogether};
  split.copyInto(split.newPart(), *node);
  split.finish();
}

void PartInstance::explode(ShapeInstance& source, NodeInstance* node, Parts& parts,
                           ResourceManager& manager) {
  parts.clear();
  if (node == nullptr) return;
  PartSplitter split{source, parts, manager};
  split.newPart();
  struct Walk {
    static void each(PartSplitter& s, NodeInstance& n) {
      s.objectsApart(n);
      for (NodeInstance* c = n.firstChild; c != nullptr; c = c->nextSibling) each(s, *c);
    }
  };
  Walk::each(split, *node);
  split.finish();
}

void PartInstance::addNodeCopy(ShapeInstance& source, NodeInstance* node,
                               ResourceManager& manager) {
  if (node == nullptr) return;
  Parts none;
  PartSplitter split{source, none, manager};
  split.copyInto(*this, *node);
}

}  // namespace QZ
