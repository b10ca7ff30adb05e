// Splitting a shape instance into part instances: the node copies and which part each node's
// objects and children go to.

#include "Core/code/UTRandom.h"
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

  void objectsApart(ShapeInstance::NodeInstance& node) {
    for (auto& object : node.objects) {
      auto* o = dynamic_cast<ShapeInstance::ShapeObjectInstance*>(object.get());
      if (o == nullptr || !o->visible) continue;
      parts.push_back(std::make_unique<PartInstance>(source, node, *o, manager));
      o->visible = o->active = false;
    }
  }

  // A copy of the node in the part with the node's visible objects moved in, and its children
  // copied where the split sends them; null when it ends up holding nothing.
  ShapeInstance::NodeInstance* copy(PartInstance& part, ShapeInstance::NodeInstance& node) {
    const bool stopHere = &node == stop;
    if (stopHere) objectsApart(node);
    ShapeInstance::NodeInstance* c = part.newNode(node.node, *node.world);
    c->visible = node.visible;
    for (auto& object : node.objects) {
      auto* o = dynamic_cast<ShapeInstance::ShapeObjectInstance*>(object.get());
      if (o == nullptr || !o->visible) continue;
      part.copyObject(*o, *c);
      o->visible = o->active = false;
      ++part.partCount_;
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
    if (c->objects.empty() && !keptChild) {
      // Nothing was linked under it, so it is the part's newest node.
      part.nodes_.pop_back();
      part.ownTransforms_.pop_back();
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
