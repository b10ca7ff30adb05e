#pragma once
// The display layer's devices backed by the graphics library: the device
// manager, its devices and their primary surfaces seen through the display
// layer's small interfaces.

class DisplayDeviceManager;

// The manager the display layer creates its devices through. Each call takes
// one reference on the graphics library's manager (bound to the main
// window), which the display layer gives back when it shuts down.
DisplayDeviceManager* gfxDisplayDeviceManager();

// Makes the graphics library the display layer's source of devices. Nothing
// is created until the display is set up, so this may run before the main
// window exists.
void installGfxDisplayBackend();
