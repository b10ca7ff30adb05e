#pragma once
// Creates the display devices by renderer name through the device manager,
// which it acquires on first use.

#include "services/display/DisplayDevice.h"

#include <string_view>

class syDeviceRegistry {
 public:
  // Null when the name is unknown (exact compare) or the device cannot be made.
  DisplayDevice* createDevice(std::string_view name, plat::WindowHandle owner,
                              plat::WindowHandle window);
  void destroyDevice(DisplayDevice* device);
  int32_t findDeviceIndex(std::string_view name);    // the device number, -1
  const char* findDeviceName(int32_t deviceNumber);  // null when unknown
  DisplayDeviceManager* getManager();
  void release() {
    if (manager) manager->release();
    manager = nullptr;
  }

  DisplayDeviceManager* (*managerSource)() = nullptr;

 private:
  DisplayDeviceManager* manager = nullptr;
};

syDeviceRegistry& displayDeviceRegistry();
