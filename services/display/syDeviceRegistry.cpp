#include "services/display/syDeviceRegistry.h"

DisplayDeviceManager* syDeviceRegistry::getManager() {
  if (!manager && managerSource) manager = managerSource();
  return manager;
}

DisplayDevice* syDeviceRegistry::createDevice(std::string_view name, plat::WindowHandle owner,
                                              plat::WindowHandle window) {
  DisplayDeviceManager* m = getManager();
  if (!m) return nullptr;
  for (const DisplayDeviceRecord& record : m->records()) {
    if (record.name == name) return m->createDevice(record, owner, window);
  }
  return nullptr;
}

void syDeviceRegistry::destroyDevice(DisplayDevice* device) {
  if (device && manager) manager->destroyDevice(device);
}

int32_t syDeviceRegistry::findDeviceIndex(std::string_view name) {
  if (DisplayDeviceManager* m = getManager()) {
    for (const DisplayDeviceRecord& record : m->records()) {
      if (record.name == name) return record.deviceNumber;
    }
  }
  return -1;
}

const char* syDeviceRegistry::findDeviceName(int32_t deviceNumber) {
  if (DisplayDeviceManager* m = getManager()) {
    for (const DisplayDeviceRecord& record : m->records()) {
      if (record.deviceNumber == deviceNumber) return record.name.c_str();
    }
  }
  return nullptr;
}

syDeviceRegistry& displayDeviceRegistry() {
  static syDeviceRegistry registry;
  return registry;
}
