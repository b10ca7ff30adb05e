#include "platform/DynamicLibrary.h"

#include "platform/Path.h"
#include "platform/ProgramFolder.h"

#include <dlfcn.h>
#include <string_view>

namespace plat {

namespace {
thread_local std::string lastError;

void noteError(const char* fallback) {
  const char* text = dlerror();
  lastError = text ? text : fallback;
}
// A bare name is looked for in the program's folder, then in the current
// one, before the system's search; anything else goes through the resolver.
std::string hostLibraryPath(std::string_view path) {
  if (path.find('/') != std::string_view::npos || path.find('\\') != std::string_view::npos) {
    std::string resolved = resolvePath(path);
    return resolved.find('/') == std::string::npos ? "./" + resolved : resolved;
  }
  std::string name(path);
  std::string besideProgram = programFolder() + "/" + name;
  if (fileExists(besideProgram)) return resolvePath(besideProgram);
  if (fileExists(name)) return "./" + resolvePath(name);
  return name;
}

}  // namespace

DynamicLibrary* loadDynamicLibrary(const char* path) {
  if (!path || !*path) {
    lastError = "no library path";
    return nullptr;
  }
  // RTLD_NOW: an unresolved import fails here, not in the middle of a call.
  void* handle = dlopen(hostLibraryPath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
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
