#pragma once
// Where the viewer is, for the world's distance tests (what is drawn, what
// is updated, what is dropped far away). The view sets it every frame;
// until it does, there is no viewer and every distance from it is 0.

#include "Core/code/Point.h"

namespace world {

void setViewerPosition(const Point3F& metres);
void clearViewer();
bool hasViewer();
// The world's origin without a viewer.
Point3F viewerPosition();
float viewerDistanceSq(const Point3F& metres);  // 0 without a viewer

}  // namespace world
