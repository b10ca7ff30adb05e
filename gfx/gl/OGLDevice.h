#pragma once
// The device of the OpenGL renderer: always full screen, at one of the 4:3
// sizes the desktop shows, drawing into the surface of gfx/gl/Surface.h.

#include "gfx/GFXDevice.h"
#include "platform/Video.h"

struct GFXDeviceDesc;

namespace ogl {

// Whether a desktop size is offered: 4:3, from 640 x 480 to 1600 x 1200.
bool isOfferedSize(int32_t width, int32_t height);
// Whether the device lists that size: offered and shown by the desktop.
bool isListedSize(int32_t width, int32_t height);
// Empties the list and fills it with the offered sizes, each once, sorted.
void listModes(const plat::ScreenSize* sizes, int32_t count, Vector<GFXModeRecord>* list);

// Fills the OpenGL entry of the device enumeration: false while OpenGL is
// not bound. Asks the driver for its name once it is bound (again until it
// answers) and lists the desktop's sizes every time.
bool describeOpenGLDevice(GFXDeviceDesc* descriptor);

class Device : public GFXDevice {
 public:
  // Null while another OpenGL device exists.
  static Device* create(plat::WindowHandle owner, plat::WindowHandle window);
  ~Device() override;

  bool isCurrentModeFlagged() override { return false; }
  // Replaces the surface by one of that size (the palette carried over);
  // a closed device only takes the size for its next open.
  bool setResolution(const Point2I* size) override;
  bool open(GFXPalette* palette, uint32_t surfaceFlags) override;
  void close() override;
  // Always full screen; true only when full screen was asked for.
  bool setFullScreen(uint8_t on) override;
  void flip(const RectI* rect) override;
  void lock(uint32_t mode) override;
  void unlock() override;
  void command(int32_t argc, char** argv) override;
  uint32_t getDeviceType() override;

 private:
  Device(plat::WindowHandle owner, plat::WindowHandle window);
};

}  // namespace ogl
