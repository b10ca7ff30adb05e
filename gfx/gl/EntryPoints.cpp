#include "gfx/gl/EntryPoints.h"

#include "platform/GLContext.h"

namespace ogl {

namespace {
EntryPoints table;
bool available = false;
NameLookup boundLookup = nullptr;
bool libraryLoaded = false;

template <typename Pointer>
bool lookUp(NameLookup lookup, const char* name, Pointer* out) {
  *out = reinterpret_cast<Pointer>(lookup(name));
  return *out != nullptr;
}
}  // namespace

bool bindEntryPoints(NameLookup lookup) {
  EntryPoints found;
  bool complete = lookup != nullptr;
#define ULMARA_GL_LOOKUP(name) complete = complete && lookUp(lookup, "gl" #name, &found.name);
  ULMARA_GL_FUNCTIONS(ULMARA_GL_LOOKUP)
#undef ULMARA_GL_LOOKUP
  table = complete ? found : EntryPoints{};
  boundLookup = complete ? lookup : nullptr;
  return complete;
}

void clearEntryPoints() {
  table = EntryPoints{};
  boundLookup = nullptr;
}

void* extensionFunction(const char* name) {
  return boundLookup != nullptr && name != nullptr ? boundLookup(name) : nullptr;
}

const EntryPoints& gl() { return table; }

void bindOpenGL() {
  if (!libraryLoaded) libraryLoaded = plat::loadGLLibrary();
  available = libraryLoaded && bindEntryPoints(plat::glProcAddress);
}

void unbindOpenGL() {
  available = false;
  clearEntryPoints();
  if (libraryLoaded) plat::unloadGLLibrary();
  libraryLoaded = false;
}

bool openGLAvailable() { return available; }

}  // namespace ogl
