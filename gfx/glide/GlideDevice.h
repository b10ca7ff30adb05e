#pragma once
// The device of the Glide renderer: always full screen on the board, at
// one of the five Glide sizes the board's memory allows, drawing into the
// surface of GlideSurface.h. The board probe decides whether the device
// manager offers Glide at all.

#include "gfx/GFXDevice.h"

struct GFXDeviceDesc;

namespace glide {

// Fills the Glide entry of the device enumeration; false when no board is
// there (no library, a missing function, no board). The library is bound
// and the board queried until a probe succeeds.
bool describeGlideDevice(GFXDeviceDesc* descriptor);
// Forgets a successful probe (the library was unbound).
void forgetProbe();
bool probed();

class Device : public GFXDevice {
 public:
  Device(plat::WindowHandle owner, plat::WindowHandle window);
  ~Device() override;

  bool isCurrentModeFlagged() override { return false; }
  bool setResolution(const Point2I* size) override;
  bool open(GFXPalette* palette, uint32_t surfaceFlags) override;
  void close() override;
  bool setFullScreen(uint8_t on) override;
  void flip(const RectI* rect) override;
  void lock(uint32_t) override {}
  void unlock() override {}
  // "idle" toggles the idle flag; "flushCache" empties the texture caches.
  void command(int32_t argc, char** argv) override;
  uint32_t getDeviceType() override { return 1; }

  bool idle() const { return idle_; }

 private:
  bool reopen(Point2I* size, GFXPalette* palette, uint32_t surfaceFlags);
  bool idle_ = false;
};

}  // namespace glide
