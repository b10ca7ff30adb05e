#pragma once
// Following the pointer while a control or dialog is being moved or sized:
// the object sends itself the move or resize message with the new position
// and extent; true when that message was answered.

#include "simview/gui/GuiTypes.h"

template <typename T>
bool guiDragTo(T& object, const Point2I& pointer) {
  Point2I delta(pointer.x - object.dragAnchor.x, pointer.y - object.dragAnchor.y);
  Point2I position = object.getPosition();
  Point2I extent = object.getSize();
  uint32_t message;
  if (object.hasFlags(guiflag::kMoving | guiflag::kMovable)) {
    position += delta;
    message = guimsg::kMove;
  } else if (object.hasFlags(guiflag::kSizing | guiflag::kSizable)) {
    extent += delta;
    message = guimsg::kResize;
  } else {
    return false;
  }
  GUIParam answer = object.onMessage(&object, message, guiParam(&position), guiParam(&extent));
  object.dragAnchor = pointer;
  return answer != 0;
}
