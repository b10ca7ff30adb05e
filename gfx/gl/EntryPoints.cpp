#include "gfx/gl/EntryPoints.h"

#include "platform/GLContext.h"

namespace ogl {

namespace {
EntryPoints table;
EntryPoints guarded;
void (*pendingDraw)() = nullptr;
bool available = false;
NameLookup boundLookup = nullptr;
bool libraryLoaded = false;

// A call through the guarded table: what is held back first, then the call.
template <auto Member, typename Function>
struct Guard;
template <auto Member, typename Result, typename... Arguments>
struct Guard<Member, Result (*)(Arguments...)> {
  static Result call(Arguments... arguments) {
    if (pendingDraw != nullptr) pendingDraw();
    return (table.*Member)(arguments...);
  }
};

void fillGuarded() {
#define ULMARA_GL_GUARD(name) \
  guarded.name =              \
      table.name != nullptr ? &Guard<&EntryPoints::name, decltype(table.name)>::call : nullptr;
  ULMARA_GL_FUNCTIONS(ULMARA_GL_GUARD)
#undef ULMARA_GL_GUARD
}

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
  fillGuarded();
  pendingDraw = nullptr;
  boundLookup = complete ? lookup : nullptr;
  return complete;
}

void clearEntryPoints() {
  table = EntryPoints{};
  guarded = EntryPoints{};
  pendingDraw = nullptr;
  boundLookup = nullptr;
}

void* extensionFunction(const char* name) {
  return boundLookup != nullptr && name != nullptr ? boundLookup(name) : nullptr;
}

const EntryPoints& gl() { return guarded; }
const EntryPoints& rawGl() { return table; }
void setPendingDraw(void (*draw)()) { pendingDraw = draw; }
void drawPending() {
  if (pendingDraw != nullptr) pendingDraw();
}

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
