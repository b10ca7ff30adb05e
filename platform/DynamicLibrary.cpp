#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

namespace plat {

namespace {
thread_local std::string lastError;

void noteError(const char* fallback) {
  const char* text = dlerror();
  lastError = text ? text : fallback;
}
}  // namespace

DynamicLibrary* loadDynamicLibrary(const char* path) {
  if (!path || !*path) {
    lastError = "no library path";
    return nullptr;
  }
  // RTLD_NOW: an unresolved import fails here, not in the middle of a call.
  void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!handle) noteError("cannot load library");
  return static_cast<DynamicLibrary*>(handle);
}

void* findDynamicSymbol(DynamicLibrary* lib, const char* name) {
  if (!lib || !name) {
    lastError = "no library or symbol name";
    return nullptr;
  }
  dlerror();
  void* symbol = dlsym(lib, name);
  if (!symbol) noteError("symbol not found");
  return symbol;
}

void freeDynamicLibrary(DynamicLibrary* lib) {
  if (lib) dlclose(lib);
}

std::string dynamicLibraryError() { return lastError; }

}  // namespace plat
