#pragma once
// QZ::RenderItem: anything a 3-D pass can draw: shape instances, and whatever a display object
// hangs on a node of one (a plug-in object).

namespace QZ {

class RenderContext;

class RenderItem {
 public:
  virtual ~RenderItem() = default;
  virtual void render(RenderContext& context) = 0;
};

}  // namespace QZ
