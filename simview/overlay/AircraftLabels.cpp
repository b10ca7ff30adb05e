#include "simview/overlay/AircraftLabels.h"

#include <cmath>

#include "aircraft/entity/Aircraft.h"
#include "gfx/GFXFont.h"
#include "gfx/GFXSurface.h"
#include "records/PilotManager.h"
#include "services/texts/Texts.h"
#include "shapes/camera/Camera.h"
#include "shapes/camera/TransformedPoint.h"
#include "simview/scene/SimViewport.h"

namespace {

constexpr int32_t kLabelColour = 17;    // the status line's
constexpr int32_t kAboveAircraft = 10;  // pixels between the aircraft and its label
// The text table's whole aircraft names, by this plus the type (the numbers
// of the type alone are shared with the status messages).
constexpr uint32_t kAircraftNameTexts = 2000;
constexpr uint32_t kOffScreen = QZ::visibility::kNear | QZ::visibility::kFar |
                                QZ::visibility::kLeft | QZ::visibility::kRight |
                                QZ::visibility::kAbove | QZ::visibility::kBelow;

double distance(const Point3F& a, const Point3F& b) {
  const Point3F d = a - b;
  return std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
}

}  // namespace

std::string aircraftLabel(const aircraft::Aircraft& a) {
  char type[80] = {};
  loadSimString(kAircraftNameTexts + a.getType(), type, int(sizeof type));
  std::string label = type;
  if (a.isRemote()) {
    if (const KVShell::Pilot* pilot = gamePilotList.FindPilot(a.getPilotId())) {
      if (!label.empty()) label += " - ";
      label += pilot->name;
    }
  }
  return label;
}

void drawAircraftLabels(GFXSurface& surface, GFXFont& font, SimViewport& viewport) {
  QZ::Camera& camera = *viewport.getCamera();
  // The scene's own view: the frame's last pass left the cockpit's.
  const Point3F eye = viewport.getViewPosition();
  TMat3F worldToCamera(viewport.getViewAngles(), eye);
  worldToCamera.inverse();
  camera.setTransform(worldToCamera);
  const int32_t saved = font.getForeColor();
  font.setForeColor(kLabelColour);
  camera.lock();
  for (aircraft::Aircraft* a : aircraft::Aircraft::all()) {
    if (!a) continue;
    // The player's own aircraft is labelled only when seen from outside.
    if (a->isPlayerAircraft() && !aircraft::Aircraft::isExternalView()) continue;
    const Point3F& at = *a->getPosition();
    const double range = distance(at, eye);
    if (range > a->getFarDistance()) continue;
    QZ::TransformedPoint p;
    camera.transformPoint(at, p);
    if (p.flags & kOffScreen) continue;
    camera.project(p);
    const std::string label = aircraftLabel(*a);
    if (label.empty()) continue;
    const Point2I place(int32_t(p.screenX) - font.getStringWidth(label.c_str()) / 2,
                        int32_t(p.screenY) - kAboveAircraft - font.getHeight());
    surface.drawText(&font, &place, label.c_str());
  }
  camera.unlock();
  font.setForeColor(saved);
}
