#include "gfx/GFXDevice.h"

#include <algorithm>
#include <cstdlib>

#include "platform/PictureShift.h"

int compareModes(const GFXModeRecord* a, const GFXModeRecord* b) {
  if (a->width != b->width) return a->width - b->width;
  return a->height - b->height;
}

void sortModeRecords(Vector<GFXModeRecord>* list) {
  std::stable_sort(list->data(), list->end(), [](const GFXModeRecord& a, const GFXModeRecord& b) {
    return compareModes(&a, &b) < 0;
  });
}

void GFXDevice::sortModes() { sortModeRecords(&modes); }

Point2I* GFXDevice::closestResolution(Point2I* out, const Point2I* wanted) {
  Point2I best(0, 0);
  for (const GFXModeRecord* mode = modes.data(); mode != modes.end(); ++mode) {
    if (std::abs(wanted->x - mode->width) <= std::abs(wanted->x - best.x) &&
        std::abs(wanted->y - mode->height) <= std::abs(wanted->y - best.y)) {
      best = Point2I(mode->width, mode->height);
    }
  }
  *out = best.x == 0 ? *wanted : best;
  return out;
}

bool GFXDevice::stepResolution(int direction) {
  if (!fullScreen) return true;
  std::ptrdiff_t current = -1;
  for (std::ptrdiff_t i = 0; i < modes.count(); ++i) {
    const GFXModeRecord* mode = modes.at(i);
    if (mode->width == size.x && mode->height == size.y && mode->flag == 0) {
      current = i;
      break;
    }
  }
  if (current < 0) return false;
  std::ptrdiff_t next = current + direction;
  if (next < 0 || next >= modes.count()) return false;
  Point2I wanted(modes.at(next)->width, modes.at(next)->height);
  return setResolution(&wanted);
}

bool GFXDevice::nextResolution() { return stepResolution(1); }
bool GFXDevice::previousResolution() { return stepResolution(-1); }

void GFXDevice::fitWindow(const Point2I* clientSize) {
  if (!windowFitted) savedRect = plat::windowRect(window);
  const Point2I wanted = clientSize != nullptr ? *clientSize : size;
  // The client area at the screen origin; desktop full screen keeps the
  // window above the others, so there is no separate topmost state.
  plat::moveWindow(window, 0, 0, wanted.x, wanted.y);
  windowFitted = 1;
}

void GFXDevice::setPictureShift(int32_t x, int32_t y) {
  plat::setPictureShift(window, {int(x), int(y)});
}

void GFXDevice::restoreWindow() {
  plat::moveWindow(window, savedRect.x, savedRect.y, savedRect.width, savedRect.height);
  windowFitted = 0;
}
