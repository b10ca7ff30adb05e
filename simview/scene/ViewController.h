#pragma once
// What the viewport asks of the camera controller that owns the view: once
// a frame it places the viewer (SimViewport::setViewPosition and
// setViewAngles), and it runs the cockpit steps of the two cockpit passes,
// which draw in camera space.

class SimViewport;

class ViewController {
 public:
  virtual ~ViewController() = default;
  virtual void update(SimViewport& viewport) = 0;
  virtual void cockpitBegin(SimViewport&) {}
  virtual void cockpitRender(SimViewport&) {}
  virtual void cockpitEnd(SimViewport&) {}
};
