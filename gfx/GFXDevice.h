#pragma once
// A renderer's device: its display modes, its size, windowed or full screen,
// and the primary surface everything is drawn on while it is open.

#include <cstdint>

#include "Core/code/Point.h"
#include "Core/code/Rect.h"
#include "Core/code/Vector.h"
#include "platform/Window.h"

class GFXSurface;
class GFXPalette;

struct GFXModeRecord {
  int32_t width;
  int32_t height;
  uint8_t flag;  // 0 for every mode the renderers list
};

// By width, then by height, ascending.
int compareModes(const GFXModeRecord* a, const GFXModeRecord* b);
// Sorts the records with compareModes, keeping the order of equal ones.
void sortModeRecords(Vector<GFXModeRecord>* list);

struct GFXDeviceDesc {
  static constexpr uint32_t kFullScreenModes = 1;  // capability bits
  static constexpr uint32_t kWindowed = 2;

  uint32_t capabilities = 0;
  uint32_t type = 0;  // device type (GFXDeviceTypes.h)
  uint32_t subType = 0;
  const char* name = nullptr;  // "Software", "Glide", "OpenGL"
  const char* driverText = nullptr;
  int32_t modeCount = 0;
  GFXModeRecord* modes = nullptr;
  int32_t minWindowWidth = 0, minWindowHeight = 0, maxWindowWidth = 0, maxWindowHeight = 0;
};

class GFXDevice {
 public:
  virtual void sortModes();
  virtual ~GFXDevice() = default;
  // The listed size nearest to the wanted one (later modes win ties); the
  // wanted size itself when nothing is listed.
  virtual Point2I* closestResolution(Point2I* out, const Point2I* wanted);
  virtual bool isCurrentModeFlagged() = 0;
  virtual bool setResolution(const Point2I* size) = 0;
  virtual bool nextResolution();
  virtual bool previousResolution();
  virtual bool open(GFXPalette* palette, uint32_t surfaceFlags) = 0;
  virtual void close() = 0;
  virtual bool setFullScreen(uint8_t on) = 0;
  virtual void flip(const RectI* rect) = 0;  // null: the whole surface
  virtual void lock(uint32_t mode) = 0;
  virtual void unlock() = 0;
  virtual GFXSurface* getSurface() { return surface; }
  virtual void command(int32_t argc, char** argv) = 0;
  virtual uint32_t getDeviceType() = 0;

  // Resizes the window so that its client area has that size (null: the
  // device's size) at the screen origin, remembering where it was.
  void fitWindow(const Point2I* clientSize);
  void restoreWindow();
  // Shows the picture moved by (x, y) of its own pixels, right and down,
  // from the next flip on; (0, 0) shows it in its place again.
  void setPictureShift(int32_t x, int32_t y);

  bool isOpen() const { return openMark != 0; }
  bool isFullScreen() const { return fullScreen != 0; }
  Point2I getSize() const { return size; }
  const Vector<GFXModeRecord>& getModes() const { return modes; }

 protected:
  GFXDevice(plat::WindowHandle ownerWindow, plat::WindowHandle drawWindow)
      : owner(ownerWindow), window(drawWindow) {}
  GFXDevice(const GFXDevice&) = delete;
  GFXDevice& operator=(const GFXDevice&) = delete;
  bool stepResolution(int direction);

  plat::WindowHandle owner;
  plat::WindowHandle window;
  Point2I size{640, 480};
  uint8_t openMark = 0;
  uint8_t fullScreen = 0;
  Vector<GFXModeRecord> modes{5};
  uint8_t windowFitted = 0;
  plat::WindowRect savedRect;
  GFXSurface* surface = nullptr;  // owned
};
