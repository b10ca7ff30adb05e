#pragma once
// The single entry point of the graphics library: which renderers there are,
// their devices, memory surfaces, and the render statistics and options the
// renderers share. One instance, taken and given back by reference count;
// the first reference binds the display.

#include <cstdint>

#include "gfx/GFXDevice.h"
#include "platform/Window.h"

class GFXBitmap;
class GFXSurface;

// Per-frame counters the renderers reset at the start of a 3-D pass.
// The light-map counts run over the program's life and are never reset.
struct GFXRenderStats {
  int32_t polygonsSubmitted = 0;
  int32_t polygonsDrawn = 0;
  int32_t polygonsRejected = 0;
  int32_t litTexturesBuilt = 0;
  int32_t lightMapBlocksAllocated = 0;
  int32_t lightMapBlocksInUse = 0;
  int32_t spanWordsUsed = 0;
};

struct GFXRenderOptions {
  uint8_t syncToRetrace = 1;
};

class GFXDeviceManager {
 public:
  static GFXDeviceManager* acquire(plat::WindowHandle window);
  static void release();
  static int32_t referenceCount();
  // The one statistics record, also for the renderers' drawing entries,
  // which hold no reference to the manager.
  static GFXRenderStats& renderStats() { return instance.stats; }
  static GFXRenderOptions& renderOptions() { return instance.options; }

  virtual void enumerateDevices(int32_t* count, GFXDeviceDesc** list);
  virtual GFXDevice* createDevice(uint32_t type, uint32_t subType, plat::WindowHandle owner,
                                  plat::WindowHandle window);
  virtual void destroyDevice(GFXDevice* device);
  virtual GFXRenderStats* getRenderStats();
  virtual GFXRenderOptions* getRenderOptions();
  virtual GFXSurface* createMemSurface(GFXBitmap* bitmap);
  virtual void destroySurface(GFXSurface* surface);
  virtual ~GFXDeviceManager() = default;

 private:
  GFXDeviceManager() = default;
  static GFXDeviceManager instance;
  GFXDeviceDesc descriptors[3];
  GFXRenderStats stats;
  GFXRenderOptions options;
};
